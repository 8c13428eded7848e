#pragma once

// The level class of "level0": losing a life puts the archer back at the
// start or at the later checkpoint she has touched and restores the boss;
// with no life left the game-over screen follows.

#include "Brevonia_GameClass.h"

class SecondLevelClass : public Brevonia::LevelClass<SecondLevelClass>
{
public:
    BREVONIA_LEVEL_CLASS(SecondLevelClass)

    void OnStart() override;
    void Update(float dt) override;

    bool checkpoint2Reached = false;
    bool checkpoint1Reached = false;
};
