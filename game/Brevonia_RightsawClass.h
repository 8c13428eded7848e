#pragma once

// The saw of the final boss's right half: it travels 120 units to the left
// of "rightboss"; once the half is gone it stays where it was last placed.

#include "Brevonia_GameClass.h"
#include "Marrowgate_Sprite.h"

class RightsawClass : public Brevonia::GameClass<RightsawClass, Marrowgate::Sprite>
{
public:
    BREVONIA_GAME_CLASS(RightsawClass)

    void Update(float dt) override;
};
