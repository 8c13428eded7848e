#pragma once

// A prayer statue: touched by the archer or hit by an arrow it gives one
// more prayer; a statue that falls below y = -300 is gone.

#include "Brevonia_GameClass.h"
#include "Marrowgate_Sprite.h"

class PrayerClass : public Brevonia::GameClass<PrayerClass, Marrowgate::Sprite>
{
public:
    BREVONIA_GAME_CLASS(PrayerClass)

    void Update(float dt) override;
};
