#pragma once

// A lift of "level0" that starts at the bottom of its run: it rests 2 s,
// rises 150 units, rests 2 s and sinks back, carrying the archer down (and
// 1 unit into the platform on each step).

#include "Brevonia_Platforms.h"

class Platform3Class : public Brevonia::MovingPlatform<Platform3Class>
{
public:
    BREVONIA_GAME_CLASS(Platform3Class)
    static Machine* Build_movementSM(Platform3Class& owner);
    static Machine* Build_archerSM(Platform3Class& owner);
    static constexpr Builder Machines[] = {&Build_movementSM, &Build_archerSM};
    Machine& movementSM() { return GetMachine(0); }
    Machine& archerSM() { return GetMachine(1); }
};
