#pragma once

// The options panel's full-screen button: switches between full screen and a
// window.

#include "Brevonia_MenuButtons.h"

class mainFullscreen : public Brevonia::PanelButton<mainFullscreen>
{
public:
    BREVONIA_KIND_CLASS(mainFullscreen, PanelButton)
    static constexpr Brevonia::Spot Home{200.0f, 100.0f};
    static constexpr Brevonia::Spot Parking{-1170.0f, -300.0f};
    static void Act();
};
