#pragma once

// A quiver: touched by the archer or hit by an arrow it gives one more use
// of rapid fire.

#include "Brevonia_GameClass.h"
#include "Marrowgate_Sprite.h"

class QuiverClass : public Brevonia::GameClass<QuiverClass, Marrowgate::Sprite>
{
public:
    BREVONIA_GAME_CLASS(QuiverClass)

    void Update(float dt) override;
};
