#pragma once

// The menu's quit button: the program ends after this frame.

#include "Brevonia_MenuButtons.h"

class Exitclass : public Brevonia::MenuButton<Exitclass, bool>
{
public:
    BREVONIA_KIND_CLASS(Exitclass, MenuButton)
    static constexpr Brevonia::Spot Home{300.0f, 260.0f};
    static constexpr Brevonia::Spot Parking{304.0f, 648.0f};
    static void Act();
};
