#pragma once

// A platform of "level0" that shuttles between where it starts and 200
// units to the left of it, left first, carrying the archer.

#include "Brevonia_Platforms.h"

class Platform2Class : public Brevonia::MovingPlatform<Platform2Class>
{
public:
    BREVONIA_GAME_CLASS(Platform2Class)
    static Machine* Build_movementSM(Platform2Class& owner);
    static Machine* Build_archerSM(Platform2Class& owner);
    static constexpr Builder Machines[] = {&Build_movementSM, &Build_archerSM};
    Machine& movementSM() { return GetMachine(0); }
    Machine& archerSM() { return GetMachine(1); }
};
