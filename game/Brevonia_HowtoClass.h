#pragma once

// The menu's how-to button (and the how-to screen's backdrop, whose one-frame
// sheet never shows the hover look): leads to the how-to screen.

#include "Brevonia_MenuButtons.h"

class HowtoClass : public Brevonia::MenuButton<HowtoClass, bool>
{
public:
    BREVONIA_KIND_CLASS(HowtoClass, MenuButton)
    static constexpr Brevonia::Spot Home{0.0f, 260.0f};
    static constexpr Brevonia::Spot Parking{0.0f, 700.0f};
    static void Act();
};
