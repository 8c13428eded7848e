#include "Brevonia_Platform5Class.h"

Platform5Class::Machine* Platform5Class::Build_movementSM(Platform5Class& owner)
{
    using P = Platform5Class;
    return Brevonia::BuildMachine<P>(
        owner, "movementSM", 2,
        {
            {"Up", 5.0f, &P::SetSpeed<0, 5>, &P::SetSpeed<0, 5>, nullptr, {{1, &P::YAtLeast<380>, 0.0f}}},
            {"Idl", 2.0f, &P::SetSpeed<0, 0>, nullptr, nullptr, {{3, &P::AlwaysTrue, 0.0f}}},
            {"Idle", 2.0f, &P::SetSpeed<0, 0>, nullptr, nullptr, {{0, &P::AlwaysTrue, 0.0f}}},
            {"Down", 5.0f, &P::SetSpeed<0, -5>, &P::SetSpeed<0, -5>, nullptr, {{2, &P::YAtMost<0>, 0.0f}}},
        });
}
