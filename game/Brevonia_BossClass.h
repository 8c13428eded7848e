#pragma once

// The boss of "level0". Only what the level class needs so far: its hit
// points, which a death of the archer restores.

#include "Brevonia_GameClass.h"
#include "Marrowgate_Sprite.h"

class BossClass : public Brevonia::GameClass<BossClass, Marrowgate::Sprite>
{
public:
    BREVONIA_GAME_CLASS(BossClass)

    int32_t hitPoints = 10;
};
