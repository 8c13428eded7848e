#pragma once

// The burst where an aura sphere hits the archer: the level's
// "spheredestroy" is the template; each copy emits its particles once and
// destroys itself.

#include "Brevonia_GameClass.h"
#include "Marrowgate_ParticleSystem.h"

class SphereEffect : public Brevonia::GameClass<SphereEffect, Marrowgate::ParticleSystem>
{
public:
    BREVONIA_GAME_CLASS(SphereEffect)
};
