/*
 * Builds the machine that drives the platform's run. It waits in IDLE until Ignited holds, moves
 * at +5 until AtRunEnd, rests 5 seconds in STOP and then heads back at -5. IDLE2 is a second
 * resting state, which starts the next run after 5 seconds without asking Ignited again.
 */
#include "Brevonia_IgnitionplatClass.h"

// Its speed both ways; StartX and EndX bound its run.
namespace IgnitionplatRun
{
    constexpr int Speed = 5;
}

IgnitionplatClass::Machine* IgnitionplatClass::Build_movementSM(IgnitionplatClass& owner)
{
    using P = IgnitionplatClass;
    namespace Run = IgnitionplatRun;
    enum State : int32_t { MovingBack, Moving, Stop, Idle2, Idle }; // in row order
    // MovingBackState is a fixed number in the class, so this stops the build if the rows are
    // reordered without it.
    static_assert(MovingBack == P::MovingBackState);
    return Brevonia::BuildMachine<P>(
        owner, "movementSM", Idle,
        {
            {"MOVINGBACK", 0.0f, &P::SetSpeed<-Run::Speed, 0>, &P::SetSpeed<-Run::Speed, 0>, nullptr,
             {{Idle, &P::AlwaysTrue, 0.0f}, {Idle2, &P::AtRunStart, 0.0f}}},
            {"MOVING", 0.0f, &P::SetSpeed<Run::Speed, 0>, &P::SetSpeed<Run::Speed, 0>, nullptr,
             {{Stop, &P::AtRunEnd, 0.0f}}},
            {"STOP", 5.0f, &P::SetSpeed<0, 0>, nullptr, nullptr, {{MovingBack, &P::AlwaysTrue, 0.0f}}},
            {"IDLE2", 5.0f, &P::SetSpeed<0, 0>, nullptr, nullptr, {{Moving, &P::AlwaysTrue, 0.0f}}},
            {"IDLE", 0.0f, &P::SetSpeed<0, 0>, nullptr, nullptr, {{Moving, &P::Ignited, 0.0f}}},
        });
}
