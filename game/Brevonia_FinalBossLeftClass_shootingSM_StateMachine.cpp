#include "Brevonia_FinalBossLeftClass.h"

// "Bshooting" would throw faster, but "flameball" always re-enters itself
// first, so it is never reached.
FinalBossLeftClass::Machine* FinalBossLeftClass::Build_shootingSM(FinalBossLeftClass& owner)
{
    using X = FinalBossLeftClass;
    return Brevonia::BuildMachine<X>(
        owner, "shootingSM", WaitingToShootState,
        {
            {"Bshooting", 1.5f, &X::Throw<40>, nullptr, nullptr, {{0, &X::AlwaysTrue, 0.0f}}},
            {"flameball", 2.0f, &X::Throw<30>, nullptr, nullptr,
             {{1, &X::AlwaysTrue, 0.0f}, {0, &X::OnThreeHitPoints, 0.0f}}},
            {"S2", 0.0f, nullptr, nullptr, nullptr, {{1, &X::ArcherInArena, 0.0f}}},
        });
}
