#pragma once

// The burst where a fireball hits the archer: the level's "fireballdestroy"
// is the template; each copy emits its particles once and destroys itself.

#include "Brevonia_GameClass.h"
#include "Marrowgate_ParticleSystem.h"

class FireballEffect : public Brevonia::GameClass<FireballEffect, Marrowgate::ParticleSystem>
{
public:
    BREVONIA_GAME_CLASS(FireballEffect)
};
