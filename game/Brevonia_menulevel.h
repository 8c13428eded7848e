#pragma once

// The level class of the menu: a new play-through starts here (the run
// variables are reset unless the game was cleared); Escape ends the program.

#include "Brevonia_GameClass.h"

class menulevel : public Brevonia::LevelClass<menulevel>
{
public:
    BREVONIA_LEVEL_CLASS(menulevel)

    void OnStart() override;
    void Update(float dt) override;
};
