#pragma once

// The level class of "firstlevel": losing a life (hit points used up or
// deadly ground) puts the archer back at the start or at the checkpoint;
// with no life left the game-over screen follows.

#include "Brevonia_GameClass.h"

class FirstLevelClass : public Brevonia::LevelClass<FirstLevelClass>
{
public:
    BREVONIA_LEVEL_CLASS(FirstLevelClass)

    void OnStart() override;
    void Update(float dt) override;

    bool checkpointReached = false;
};
