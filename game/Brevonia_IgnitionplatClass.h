#pragma once

// The ignition platform of "LastLevel" ("moveplat"): once the flying enemy
// guarding it is defeated it shows its lit frame, and the archer's touch
// sends it right to the end of its run, carrying her; it rests there 5 s
// and waits again. It goes back to its start while her hit points are used
// up or when she touches deadly ground.

#include "Brevonia_Platforms.h"

class IgnitionplatClass : public Brevonia::CarryingPlatform<IgnitionplatClass>
{
public:
    BREVONIA_GAME_CLASS(IgnitionplatClass)
    static Machine* Build_movementSM(IgnitionplatClass& owner);
    static Machine* Build_archerSM(IgnitionplatClass& owner);
    static constexpr Builder Machines[] = {&Build_movementSM, &Build_archerSM};
    Machine& movementSM() { return GetMachine(0); }
    Machine& archerSM() { return GetMachine(1); }

    // Where it starts and comes back to, and the end of its run.
    static constexpr float StartX = 3955.0f;
    static constexpr float StartY = 603.0f;
    static constexpr float EndX = 6159.0f;
    // The state of "movementSM" that the return to the start forces.
    static constexpr int32_t MovingBackState = 0;

    void OnStart() override;
    void Update(float dt) override;

    // She touches it while she has hit points left.
    bool ArcherAboard(float dt);
    bool ArcherGone(float dt);
    // She touches it after the flying enemy's defeat.
    bool Ignited(float dt);
    bool AtRunStart(float dt);
    bool AtRunEnd(float dt);

private:
    // Back to the start without a sweep, its ride machine leaving for
    // "MOVINGBACK" at its next step.
    void ReturnToStart();
};
