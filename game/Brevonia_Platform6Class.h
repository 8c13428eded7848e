#pragma once

// A lift of "LastLevel" that waits until the archer has touched it for 1 s,
// then rises 2033 units, rests 2 s at the top, sinks back and rises again
// at once, for ever; it carries the archer down.

#include "Brevonia_Platforms.h"

class Platform6Class : public Brevonia::MovingPlatform<Platform6Class>
{
public:
    BREVONIA_GAME_CLASS(Platform6Class)
    static Machine* Build_movementSM(Platform6Class& owner);
    static Machine* Build_archerSM(Platform6Class& owner);
    static constexpr Builder Machines[] = {&Build_movementSM, &Build_archerSM};
    Machine& movementSM() { return GetMachine(0); }
    Machine& archerSM() { return GetMachine(1); }
};
