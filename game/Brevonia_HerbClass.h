#pragma once

// A herb: touched by the archer or hit by an arrow it gives back 1 hit point
// while she has fewer than 5, with the "HPfeedback" pop-up at her (an arrow
// hit at full hit points shows "HPmax" instead).

#include "Brevonia_GameClass.h"
#include "Marrowgate_Sprite.h"
#include "Marrowgate_Text.h"

class HerbClass : public Brevonia::GameClass<HerbClass, Marrowgate::Sprite>
{
public:
    BREVONIA_GAME_CLASS(HerbClass)

    void Update(float dt) override;
};

namespace Brevonia
{
    // The hit points a herb fills up to.
    constexpr int32_t FullHitPoints = 5;

    // Moves the pop-up text without a sweep to 30 units above the archer;
    // nothing when either is missing.
    void ShowPopUp(Marrowgate::Text* popUp);
}
