#pragma once

// The burst where an arrow hits something: the level's "arrowdestroy" is
// the template; each copy emits its particles once and destroys itself.

#include "Brevonia_GameClass.h"
#include "Marrowgate_ParticleSystem.h"

class ArrowEffect : public Brevonia::GameClass<ArrowEffect, Marrowgate::ParticleSystem>
{
public:
    BREVONIA_GAME_CLASS(ArrowEffect)
};
