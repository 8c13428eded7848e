#pragma once

// The gold line "Gold" of the HUD (on the shop "text0").

#include "Brevonia_HudLine.h"

class GoldValue : public Brevonia::HudLine<GoldValue>
{
public:
    BREVONIA_KIND_CLASS(GoldValue, HudLine)
    static constexpr const char* Label = "Gold: ";
    static constexpr int32_t MyGame::*Value = &MyGame::gold;
};
