#pragma once

// A lift of "level0" that starts at the top of its run: it rests 2 s, sinks
// 150 units, rests 2 s and rises back, carrying the archer down (and 1 unit
// into the platform on each step).

#include "Brevonia_Platforms.h"

class Platform4Class : public Brevonia::MovingPlatform<Platform4Class>
{
public:
    BREVONIA_GAME_CLASS(Platform4Class)
    static Machine* Build_movementSM(Platform4Class& owner);
    static Machine* Build_archerSM(Platform4Class& owner);
    static constexpr Builder Machines[] = {&Build_movementSM, &Build_archerSM};
    Machine& movementSM() { return GetMachine(0); }
    Machine& archerSM() { return GetMachine(1); }
};
