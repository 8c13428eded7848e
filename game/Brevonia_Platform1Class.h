#pragma once

// A platform of "level0" that shuttles between where it starts and 200
// units to the right of it, right first, carrying the archer.

#include "Brevonia_Platforms.h"

class Platform1Class : public Brevonia::MovingPlatform<Platform1Class>
{
public:
    BREVONIA_GAME_CLASS(Platform1Class)
    static Machine* Build_movementSM(Platform1Class& owner);
    static Machine* Build_archerSM(Platform1Class& owner);
    static constexpr Builder Machines[] = {&Build_movementSM, &Build_archerSM};
    Machine& movementSM() { return GetMachine(0); }
    Machine& archerSM() { return GetMachine(1); }
};
