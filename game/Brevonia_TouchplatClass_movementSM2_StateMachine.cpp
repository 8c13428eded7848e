/*
 * Cycles from Waiting to Right after a 0.5 s touch, to Resting at the run's end, and through Left
 * back to Waiting after 5 s.
 */
#include "Brevonia_TouchplatClass.h"

// Its speed both ways; StartX and EndX bound its run.
namespace TouchplatRun
{
    constexpr int Speed = 8;
}

// Left is passed through at once, its condition being always true with no delay, so the platform
// waits near the end of its run.
TouchplatClass::Machine* TouchplatClass::Build_movementSM2(TouchplatClass& owner)
{
    using P = TouchplatClass;
    namespace Run = TouchplatRun;
    enum State : int32_t { Resting, Left, Right, Waiting }; // in row order
    // ReturnToStart forces this state by number, so moving the row must stop the build.
    static_assert(Resting == P::RestingState);
    return Brevonia::BuildMachine<P>(
        owner, "movementSM2", Waiting,
        {
            {"idl", 5.0f, &P::SetSpeed<0, 0>, nullptr, nullptr, {{Left, &P::AlwaysTrue, 0.0f}}},
            {"left", 0.0f, &P::SetSpeed<-Run::Speed, 0>, &P::SetSpeed<-Run::Speed, 0>, nullptr,
             {{Waiting, &P::AlwaysTrue, 0.0f}}},
            {"right", 0.0f, &P::SetSpeed<Run::Speed, 0>, &P::SetSpeed<Run::Speed, 0>, nullptr,
             {{Resting, &P::AtRunEnd, 0.0f}}},
            {"Idle", 0.0f, &P::SetSpeed<0, 0>, &P::SetSpeed<0, 0>, nullptr, {{Right, &P::TouchesArcher, 0.5f}}},
        });
}
