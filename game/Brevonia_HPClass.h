#pragma once

// The hit-point line "HP" of the HUD.

#include "Brevonia_HudLine.h"

class HPClass : public Brevonia::HudLine<HPClass>
{
public:
    BREVONIA_KIND_CLASS(HPClass, HudLine)
    static constexpr const char* Label = "HP: ";
    static constexpr int32_t MyGame::*Value = &MyGame::hp;
};
