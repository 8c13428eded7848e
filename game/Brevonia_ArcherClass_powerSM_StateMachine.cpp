#include "Brevonia_ArcherClass.h"

// Rapid fire: 5 s in which the bow is held at its rapid-fire charge, so
// that every release of the button shoots at once.
ArcherClass::Machine* ArcherClass::Build_powerSM(ArcherClass& owner)
{
    using A = ArcherClass;
    return Brevonia::BuildMachine<A>(
        owner, "powerSM", 1,
        {
            {"Rapid", 5.0f, &A::StartRapidFire, &A::KeepRapidFire, &A::EndRapidFire, {{1, &A::AlwaysTrue, 0.0f}}},
            {"normal", 0.0f, &A::ResetCharge, nullptr, nullptr, {{0, &A::RapidFireRequested, 0.0f}}},
        });
}
