#include "Brevonia_Platform3Class.h"

Platform3Class::Machine* Platform3Class::Build_movementSM(Platform3Class& owner)
{
    using P = Platform3Class;
    return Brevonia::BuildMachine<P>(
        owner, "movementSM", 0,
        {
            {"Idle", 2.0f, &P::SetSpeed<0, 0>, nullptr, nullptr, {{1, &P::AlwaysTrue, 0.0f}}},
            {"Up", 0.0f, &P::SetSpeed<0, 5>, &P::SetSpeed<0, 5>, nullptr, {{3, &P::YAtLeast<150>, 0.0f}}},
            {"Down", 2.0f, &P::SetSpeed<0, -5>, &P::SetSpeed<0, -5>, nullptr, {{0, &P::YAtMost<0>, 0.0f}}},
            {"Idl", 2.0f, &P::SetSpeed<0, 0>, nullptr, nullptr, {{2, &P::AlwaysTrue, 0.0f}}},
        });
}
