#pragma once

// The burst where an enemy, a boss or a totem dies: the level's "explosion"
// is the template; each copy emits its particles once and destroys itself.

#include "Brevonia_GameClass.h"
#include "Marrowgate_ParticleSystem.h"

class explosionEffect : public Brevonia::GameClass<explosionEffect, Marrowgate::ParticleSystem>
{
public:
    BREVONIA_GAME_CLASS(explosionEffect)
};
