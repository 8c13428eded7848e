#pragma once

// A red herb: touched by the archer or hit by an arrow it gives one more
// life, with no upper limit, and shows the "Lifefeed" pop-up at her.

#include "Brevonia_GameClass.h"
#include "Marrowgate_Sprite.h"

class RedherbClass : public Brevonia::GameClass<RedherbClass, Marrowgate::Sprite>
{
public:
    BREVONIA_GAME_CLASS(RedherbClass)

    void Update(float dt) override;
};
