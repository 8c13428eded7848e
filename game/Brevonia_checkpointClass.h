#pragma once

// A checkpoint: frame 0 until the archer first touches it, frame 1 from then
// on. The level classes find their checkpoints by name and decide from their
// touches where she respawns.

#include "Brevonia_GameClass.h"
#include "Marrowgate_Sprite.h"

class checkpointClass : public Brevonia::GameClass<checkpointClass, Marrowgate::Sprite>
{
public:
    BREVONIA_GAME_CLASS(checkpointClass)

    void Update(float dt) override;
};
