#include "Brevonia_ArcherClass.h"

// Rapid fire: 5 s in which the bow is held at its rapid-fire charge, so
// that every release of the button shoots at once.
ArcherClass::Machine* ArcherClass::Build_powerSM(ArcherClass& owner)
{
    using A = ArcherClass;
    enum State : int32_t { Rapid, Normal }; // in row order
    return Brevonia::BuildMachine<A>(
        owner, "powerSM", Normal,
        {
            {"Rapid", 5.0f, &A::StartRapidFire, &A::KeepRapidFire, &A::EndRapidFire, {{Normal, &A::AlwaysTrue, 0.0f}}},
            {"normal", 0.0f, &A::ResetCharge, nullptr, nullptr, {{Rapid, &A::RapidFireRequested, 0.0f}}},
        });
}
