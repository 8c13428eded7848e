#pragma once

// The prayer line "prayers" of the HUD.

#include "Brevonia_HudLine.h"

class Prayer : public Brevonia::HudLine<Prayer>
{
public:
    BREVONIA_KIND_CLASS(Prayer, HudLine)
    static constexpr const char* Label = "Prayer(Key2): ";
    static constexpr int32_t MyGame::*Value = &MyGame::prayers;
};
