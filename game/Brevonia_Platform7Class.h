#pragma once

// A lift of "LastLevel" that waits until the archer touches it, then rises
// 770 units, rests 2 s at the top, sinks back and rises again at once, for
// ever; it carries the archer down.

#include "Brevonia_Platforms.h"

class Platform7Class : public Brevonia::MovingPlatform<Platform7Class>
{
public:
    BREVONIA_GAME_CLASS(Platform7Class)
    static Machine* Build_movementSM(Platform7Class& owner);
    static Machine* Build_archerSM(Platform7Class& owner);
    static constexpr Builder Machines[] = {&Build_movementSM, &Build_archerSM};
    Machine& movementSM() { return GetMachine(0); }
    Machine& archerSM() { return GetMachine(1); }
};
