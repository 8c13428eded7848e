#pragma once

// The level class of the credits: the menu follows on Space, Escape, Enter
// or a left or right click, or after 10 seconds ("GoMain").

#include "Brevonia_GameClass.h"

class Credits : public Brevonia::LevelClass<Credits>
{
public:
    BREVONIA_LEVEL_CLASS(Credits)
    static Machine* Build_GoMain(Credits& owner);
    static constexpr Builder Machines[] = {&Build_GoMain};
    Machine& GoMain() { return GetMachine(0); }

    void Update(float dt) override;
};
