#pragma once

// The level class of the shop between the playable levels; its next-level
// button (NextLevel) decides where the game goes on.

#include "Brevonia_GameClass.h"

class IntermediateLevel : public Brevonia::LevelClass<IntermediateLevel>
{
public:
    BREVONIA_LEVEL_CLASS(IntermediateLevel)

    void OnStart() override;
    void Update(float dt) override { (void)dt; }
};
