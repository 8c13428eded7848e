#include "Brevonia_Travelplat2Class.h"

Travelplat2Class::Machine* Travelplat2Class::Build_archerSM(Travelplat2Class& owner)
{
    using P = Travelplat2Class;
    return Brevonia::BuildMachine<P>(
        owner, "archerSM", 0,
        {
            {"normal", 0.0f, nullptr, nullptr, nullptr, {{1, &P::TouchesArcher, 0.0f}}},
            {"Archer", 0.0f, &P::PushArcher, &P::PushArcher, nullptr, {{0, &P::NotTouchingArcher, 0.0f}}},
        });
}
