/*
 * Switches between carrying the archer and leaving her alone. Her offset is measured once on
 * entering Archer, before the ride runs each frame, and measured afresh after a break in contact.
 */
#include "Brevonia_TouchplatClass.h"

TouchplatClass::Machine* TouchplatClass::Build_archerSM(TouchplatClass& owner)
{
    using P = TouchplatClass;
    using Brevonia::Carry;
    enum State : int32_t { Archer, Normal }; // in row order
    return Brevonia::BuildMachine<P>(
        owner, "archerSM", Normal,
        {
            {"Archer", 0.0f, &P::MeasureArcherOffset, &P::Ride<Carry::OffTrigger>, nullptr,
             {{Normal, &P::NotTouchingArcher, 0.0f}}},
            {"normal", 0.0f, nullptr, nullptr, nullptr, {{Archer, &P::TouchesArcher, 0.0f}}},
        });
}
