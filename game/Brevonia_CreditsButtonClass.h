#pragma once

// The menu's credits button: leads to the credits screen. The menu builds it at
// (348, -230); once the options panel has opened and closed it comes home to
// (314, -222).

#include "Brevonia_MenuButtons.h"

class CreditsButtonClass : public Brevonia::MenuButton<CreditsButtonClass, int32_t>
{
public:
    BREVONIA_KIND_CLASS(CreditsButtonClass, MenuButton)
    static constexpr Brevonia::Spot Home{314.0f, -222.0f};
    static constexpr Brevonia::Spot Parking{-1000.0f, 731.0f};
    static void Act();
};
