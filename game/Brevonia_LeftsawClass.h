#pragma once

// The saw of the final boss's left half: it travels 120 units to the right
// of "leftboss"; once the half is gone it stays where it was last placed.

#include "Brevonia_GameClass.h"
#include "Marrowgate_Sprite.h"

class LeftsawClass : public Brevonia::GameClass<LeftsawClass, Marrowgate::Sprite>
{
public:
    BREVONIA_GAME_CLASS(LeftsawClass)

    void Update(float dt) override;
};

namespace Brevonia
{
    // A saw's rule: while paused it stands still showing frame 0; otherwise it
    // follows the boss half at offsetX from it (with a sweep); a missing
    // half (null) leaves it where it is.
    void UpdateSaw(Marrowgate::Sprite& saw, const Marrowgate::Sprite* half, float offsetX);
}
