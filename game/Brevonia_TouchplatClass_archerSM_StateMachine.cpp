#include "Brevonia_TouchplatClass.h"

TouchplatClass::Machine* TouchplatClass::Build_archerSM(TouchplatClass& owner)
{
    using P = TouchplatClass;
    using Brevonia::Carry;
    return Brevonia::BuildMachine<P>(
        owner, "archerSM", 1,
        {
            {"Archer", 0.0f, &P::MeasureArcherOffset, &P::Ride<Carry::OffTrigger>, nullptr,
             {{1, &P::NotTouchingArcher, 0.0f}}},
            {"normal", 0.0f, nullptr, nullptr, nullptr, {{0, &P::TouchesArcher, 0.0f}}},
        });
}
