#pragma once

// The options panel's return button: closes the panel.

#include "Brevonia_MenuButtons.h"

class mainReturnClass : public Brevonia::PanelButton<mainReturnClass>
{
public:
    BREVONIA_KIND_CLASS(mainReturnClass, PanelButton)
    static constexpr Brevonia::Spot Home{0.0f, -200.0f};
    static constexpr Brevonia::Spot Parking{-900.0f, -394.0f};
    static void Act();
};
