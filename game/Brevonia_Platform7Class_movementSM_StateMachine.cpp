#include "Brevonia_Platform7Class.h"

Platform7Class::Machine* Platform7Class::Build_movementSM(Platform7Class& owner)
{
    using P = Platform7Class;
    return Brevonia::BuildMachine<P>(
        owner, "movementSM", 3,
        {
            {"Up", 0.0f, nullptr, &P::SetSpeed<0, 5>, nullptr, {{2, &P::YAtLeast<770>, 0.0f}}},
            {"Down", 0.0f, nullptr, &P::SetSpeed<0, -5>, nullptr, {{0, &P::YAtMost<0>, 0.0f}}},
            {"Idl", 2.0f, &P::SetSpeed<0, 0>, nullptr, nullptr, {{1, &P::AlwaysTrue, 0.0f}}},
            {"S4", 0.0f, &P::SetSpeed<0, 0>, nullptr, nullptr, {{0, &P::TouchesArcher, 0.0f}}},
        });
}
