#pragma once

// The menu's options button: opens the options panel.

#include "Brevonia_MenuButtons.h"

class mainoptionClass : public Brevonia::MenuButton<mainoptionClass, bool>
{
public:
    BREVONIA_KIND_CLASS(mainoptionClass, MenuButton)
    static constexpr Brevonia::Spot Home{-340.0f, -230.0f};
    static constexpr Brevonia::Spot Parking{0.0f, -550.0f};
    static void Act();
};
