#include "Brevonia_Travelplat1Class.h"

Travelplat1Class::Machine* Travelplat1Class::Build_archerSM(Travelplat1Class& owner)
{
    using P = Travelplat1Class;
    return Brevonia::BuildMachine<P>(
        owner, "archerSM", 0,
        {
            {"normal", 0.0f, nullptr, nullptr, nullptr, {{1, &P::TouchesArcher, 0.0f}}},
            {"Archer", 0.0f, &P::PushArcher, &P::PushArcher, nullptr, {{0, &P::NotTouchingArcher, 0.2f}}},
        });
}
