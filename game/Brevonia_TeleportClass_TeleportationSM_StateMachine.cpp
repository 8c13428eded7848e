/*
 * Loops through Start, Buffer and End: a touch begins a 0.5 s wait, entering End moves the archer,
 * and 2 s later Start takes touches again.
 */
#include "Brevonia_TeleportClass.h"

TeleportClass::Machine* TeleportClass::Build_TeleportationSM(TeleportClass& owner)
{
    // Buffer's condition is always true, so stepping off does not cancel the move.
    enum State : int32_t { Buffer, End, Start }; // in row order
    return Brevonia::BuildMachine<TeleportClass>(
        owner, "TeleportationSM", Start,
        {
            {"Buffer", 0.0f, nullptr, nullptr, nullptr, {{End, &TeleportClass::AlwaysTrue, 0.5f}}},
            {"End", 0.0f, &TeleportClass::TeleportArcher, nullptr, nullptr,
             {{Start, &TeleportClass::AlwaysTrue, 2.0f}}},
            {"Start", 0.0f, nullptr, nullptr, nullptr, {{Buffer, &TeleportClass::TouchesArcher, 0.0f}}},
        });
}
