#pragma once

// The menu's play button: starts a play-through at "firstlevel".

#include "Brevonia_MenuButtons.h"

class StartClass : public Brevonia::MenuButton<StartClass, int32_t>
{
public:
    BREVONIA_KIND_CLASS(StartClass, MenuButton)
    static constexpr Brevonia::Spot Home{-300.0f, 260.0f};
    static constexpr Brevonia::Spot Parking{-654.0f, 731.0f};
    static void Act();
};
