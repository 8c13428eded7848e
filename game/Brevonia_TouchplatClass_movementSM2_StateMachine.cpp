#include "Brevonia_TouchplatClass.h"

TouchplatClass::Machine* TouchplatClass::Build_movementSM2(TouchplatClass& owner)
{
    using P = TouchplatClass;
    return Brevonia::BuildMachine<P>(
        owner, "movementSM2", 3,
        {
            {"idl", 5.0f, &P::SetSpeed<0, 0>, nullptr, nullptr, {{1, &P::AlwaysTrue, 0.0f}}},
            {"left", 0.0f, &P::SetSpeed<-8, 0>, &P::SetSpeed<-8, 0>, nullptr, {{3, &P::AlwaysTrue, 0.0f}}},
            {"right", 0.0f, &P::SetSpeed<8, 0>, &P::SetSpeed<8, 0>, nullptr, {{0, &P::AtRunEnd, 0.0f}}},
            {"Idle", 0.0f, &P::SetSpeed<0, 0>, &P::SetSpeed<0, 0>, nullptr, {{2, &P::TouchesArcher, 0.5f}}},
        });
}
