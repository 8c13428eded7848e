#pragma once

// Sound effects, played by the gameplay classes by name: silent while the
// game is muted, else at full volume.

#include "Brevonia_GameClass.h"
#include "Marrowgate_Sound.h"

class SEclass : public Brevonia::GameClass<SEclass, Marrowgate::Sound>
{
public:
    BREVONIA_GAME_CLASS(SEclass)

    void Update(float dt) override;
};
