/*
 * Builds the two-state machine that carries the archer. Boarding enters Archer, which measures her
 * offset once and then rides with it each update, so every new boarding takes a fresh offset.
 */
#include "Brevonia_IgnitionplatClass.h"

IgnitionplatClass::Machine* IgnitionplatClass::Build_archerSM(IgnitionplatClass& owner)
{
    using P = IgnitionplatClass;
    using Brevonia::Carry;
    // Transitions name their target by row position, so moving a row means moving its name here
    // too.
    enum State : int32_t { Normal, Archer }; // in row order
    return Brevonia::BuildMachine<P>(
        owner, "archerSM", Normal,
        {
            {"normal", 0.0f, nullptr, nullptr, nullptr, {{Archer, &P::ArcherAboard, 0.0f}}},
            {"Archer", 0.0f, &P::MeasureArcherOffset, &P::Ride<Carry::OffTrigger>, nullptr,
             {{Normal, &P::ArcherGone, 0.0f}}},
        });
}
