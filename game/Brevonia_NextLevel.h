#pragma once

// The shop's next-level button: highlighted while the cursor is on it; a
// left click goes on to "level0", or to "LastLevel" once the second playable
// level is cleared.

#include "Brevonia_GameClass.h"
#include "Marrowgate_Sprite.h"

class NextLevel : public Brevonia::GameClass<NextLevel, Marrowgate::Sprite>
{
public:
    BREVONIA_GAME_CLASS(NextLevel)

    void Update(float dt) override;
};
