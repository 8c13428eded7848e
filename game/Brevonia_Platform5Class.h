#pragma once

// A lift of "LastLevel" that starts at the bottom of its run: it rests 2 s,
// rises 380 units, rests 2 s and sinks back, each run lasting at least 5 s;
// it carries the archer down.

#include "Brevonia_Platforms.h"

class Platform5Class : public Brevonia::MovingPlatform<Platform5Class>
{
public:
    BREVONIA_GAME_CLASS(Platform5Class)
    static Machine* Build_movementSM(Platform5Class& owner);
    static Machine* Build_archerSM(Platform5Class& owner);
    static constexpr Builder Machines[] = {&Build_movementSM, &Build_archerSM};
    Machine& movementSM() { return GetMachine(0); }
    Machine& archerSM() { return GetMachine(1); }
};
