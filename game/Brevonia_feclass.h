#pragma once

// The flying enemy "flyingenemyb" of "firstlevel". Only what the level class
// needs so far: its hit points, which a death of the archer restores.

#include "Brevonia_GameClass.h"
#include "Marrowgate_Sprite.h"

class feclass : public Brevonia::GameClass<feclass, Marrowgate::Sprite>
{
public:
    BREVONIA_GAME_CLASS(feclass)

    int32_t hitPoints = 4;
};
