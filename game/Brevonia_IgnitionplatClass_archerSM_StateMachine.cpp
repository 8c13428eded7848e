#include "Brevonia_IgnitionplatClass.h"

IgnitionplatClass::Machine* IgnitionplatClass::Build_archerSM(IgnitionplatClass& owner)
{
    using P = IgnitionplatClass;
    using Brevonia::Carry;
    return Brevonia::BuildMachine<P>(
        owner, "archerSM", 0,
        {
            {"normal", 0.0f, nullptr, nullptr, nullptr, {{1, &P::ArcherAboard, 0.0f}}},
            {"Archer", 0.0f, &P::MeasureArcherOffset, &P::Ride<Carry::OffTrigger>, nullptr,
             {{0, &P::ArcherGone, 0.0f}}},
        });
}
