#pragma once

// The touch platform of "LastLevel" ("moveplat"): once the archer has
// touched it for half a second without a break it rides right to the end of
// its run, carrying her, rests there 5 s and waits again. It goes back to
// its start when she loses a life or touches deadly ground.

#include "Brevonia_Platforms.h"

class TouchplatClass : public Brevonia::CarryingPlatform<TouchplatClass>
{
public:
    BREVONIA_GAME_CLASS(TouchplatClass)
    static Machine* Build_archerSM(TouchplatClass& owner);
    static Machine* Build_movementSM2(TouchplatClass& owner);
    static constexpr Builder Machines[] = {&Build_archerSM, &Build_movementSM2};
    Machine& archerSM() { return GetMachine(0); }
    Machine& movementSM2() { return GetMachine(1); }

    // Where it starts and comes back to, and the end of its run.
    static constexpr float StartX = 1019.0f;
    static constexpr float StartY = 58.0f;
    static constexpr float EndX = 6454.0f;
    // The state of "movementSM2" that the return to the start forces.
    static constexpr int32_t RestingState = 0;

    void OnStart() override;
    void Update(float dt) override;

    bool AtRunEnd(float dt);

    // The lives last taken note of: fewer now means a life was lost.
    int32_t livesSeen = 0;

private:
    // Back to the start without a sweep and stopped, its ride machine
    // resting in "idl" from its next step.
    void ReturnToStart();
};
