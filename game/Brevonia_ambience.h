#pragma once

// Background music and ambient loops: silent while the game is muted, else
// at 0.8.

#include "Brevonia_GameClass.h"
#include "Marrowgate_Sound.h"

class ambience : public Brevonia::GameClass<ambience, Marrowgate::Sound>
{
public:
    BREVONIA_GAME_CLASS(ambience)

    void Update(float dt) override;
};
