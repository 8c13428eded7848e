#include "Brevonia_Platform4Class.h"

Platform4Class::Machine* Platform4Class::Build_movementSM(Platform4Class& owner)
{
    using P = Platform4Class;
    return Brevonia::BuildMachine<P>(
        owner, "movementSM", 2,
        {
            {"Idl", 2.0f, &P::SetSpeed<0, 0>, nullptr, nullptr, {{1, &P::AlwaysTrue, 0.0f}}},
            {"Up", 2.0f, &P::SetSpeed<0, 5>, &P::SetSpeed<0, 5>, nullptr, {{2, &P::YAtLeast<0>, 0.0f}}},
            {"Idle", 2.0f, &P::SetSpeed<0, 0>, nullptr, nullptr, {{3, &P::AlwaysTrue, 0.0f}}},
            {"Down", 2.0f, &P::SetSpeed<0, -5>, &P::SetSpeed<0, -5>, nullptr, {{0, &P::YAtMost<-150>, 0.0f}}},
        });
}
