#include "Brevonia_IgnitionplatClass.h"

IgnitionplatClass::Machine* IgnitionplatClass::Build_movementSM(IgnitionplatClass& owner)
{
    using P = IgnitionplatClass;
    return Brevonia::BuildMachine<P>(
        owner, "movementSM", 4,
        {
            {"MOVINGBACK", 0.0f, &P::SetSpeed<-5, 0>, &P::SetSpeed<-5, 0>, nullptr,
             {{4, &P::AlwaysTrue, 0.0f}, {3, &P::AtRunStart, 0.0f}}},
            {"MOVING", 0.0f, &P::SetSpeed<5, 0>, &P::SetSpeed<5, 0>, nullptr, {{2, &P::AtRunEnd, 0.0f}}},
            {"STOP", 5.0f, &P::SetSpeed<0, 0>, nullptr, nullptr, {{0, &P::AlwaysTrue, 0.0f}}},
            {"IDLE2", 5.0f, &P::SetSpeed<0, 0>, nullptr, nullptr, {{1, &P::AlwaysTrue, 0.0f}}},
            {"IDLE", 0.0f, &P::SetSpeed<0, 0>, nullptr, nullptr, {{1, &P::Ignited, 0.0f}}},
        });
}
