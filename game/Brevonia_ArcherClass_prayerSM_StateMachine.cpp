#include "Brevonia_ArcherClass.h"

// A prayer: 10 s in which her hit points are set back to full every frame.
ArcherClass::Machine* ArcherClass::Build_prayerSM(ArcherClass& owner)
{
    using A = ArcherClass;
    enum State : int32_t { Activated, StandingBy }; // in row order
    return Brevonia::BuildMachine<A>(
        owner, "prayerSM", StandingBy,
        {
            {"ACTIVATED", 10.0f, &A::StartPrayer, &A::KeepPrayer, &A::EndPrayer, {{StandingBy, &A::AlwaysTrue, 0.0f}}},
            {"STANDINGBY", 0.0f, nullptr, nullptr, nullptr, {{Activated, &A::PrayerRequested, 0.0f}}},
        });
}
