#pragma once

// The glow of rapid fire: the level's "aura", which the archer mounts on
// herself while rapid fire lasts and parks at (-100, 0) afterwards.

#include "Brevonia_GameClass.h"
#include "Marrowgate_ParticleSystem.h"

class AuraEffect : public Brevonia::GameClass<AuraEffect, Marrowgate::ParticleSystem>
{
public:
    BREVONIA_GAME_CLASS(AuraEffect)
};
