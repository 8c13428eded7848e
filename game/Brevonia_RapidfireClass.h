#pragma once

// The rapid-fire line "rapidfire" of the HUD (on the shop "text2").

#include "Brevonia_HudLine.h"

class RapidfireClass : public Brevonia::HudLine<RapidfireClass>
{
public:
    BREVONIA_KIND_CLASS(RapidfireClass, HudLine)
    static constexpr const char* Label = "Rapidfire (Key1): ";
    static constexpr int32_t MyGame::*Value = &MyGame::rapidfires;
};
