#pragma once

// A chunk of gold, the boss's drop: the archer takes it for 5 gold; a chunk
// that falls below y = -300 is gone.

#include "Brevonia_GameClass.h"
#include "Marrowgate_Sprite.h"

class GoldchunkClass : public Brevonia::GameClass<GoldchunkClass, Marrowgate::Sprite>
{
public:
    BREVONIA_GAME_CLASS(GoldchunkClass)

    void Update(float dt) override;
};
