#pragma once

// The lives line "Lives" of the HUD (on the shop "text1").

#include "Brevonia_HudLine.h"

class Lives : public Brevonia::HudLine<Lives>
{
public:
    BREVONIA_KIND_CLASS(Lives, HudLine)
    static constexpr const char* Label = "Lives: ";
    static constexpr int32_t MyGame::*Value = &MyGame::lives;
};
