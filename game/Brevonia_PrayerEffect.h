#pragma once

// The glow of a prayer: the level's "Prayer", which the archer mounts on
// herself while the prayer lasts and parks at (-78, 294) afterwards.

#include "Brevonia_GameClass.h"
#include "Marrowgate_ParticleSystem.h"

class PrayerEffect : public Brevonia::GameClass<PrayerEffect, Marrowgate::ParticleSystem>
{
public:
    BREVONIA_GAME_CLASS(PrayerEffect)
};
