#include "Brevonia_ArcherClass.h"

// A prayer: 10 s in which her hit points are set back to full every frame.
ArcherClass::Machine* ArcherClass::Build_prayerSM(ArcherClass& owner)
{
    using A = ArcherClass;
    return Brevonia::BuildMachine<A>(
        owner, "prayerSM", 1,
        {
            {"ACTIVATED", 10.0f, &A::StartPrayer, &A::KeepPrayer, &A::EndPrayer, {{1, &A::AlwaysTrue, 0.0f}}},
            {"STANDINGBY", 0.0f, nullptr, nullptr, nullptr, {{0, &A::PrayerRequested, 0.0f}}},
        });
}
