#pragma once

// The options panel's mute button: music and sound effects off, or back on.

#include "Brevonia_MenuButtons.h"

class mainmuteClass : public Brevonia::PanelButton<mainmuteClass>
{
public:
    BREVONIA_KIND_CLASS(mainmuteClass, PanelButton)
    static constexpr Brevonia::Spot Home{-200.0f, 100.0f};
    static constexpr Brevonia::Spot Parking{-1000.0f, -100.0f};
    static void Act();
};
