#include "Brevonia_FinalBossRightClass.h"

// "Bshooting" would throw faster, but "flameball" always re-enters itself
// first, so it is never reached.
FinalBossRightClass::Machine* FinalBossRightClass::Build_shootingSM(FinalBossRightClass& owner)
{
    using X = FinalBossRightClass;
    return Brevonia::BuildMachine<X>(
        owner, "shootingSM", WaitingToShootState,
        {
            {"flameball", 2.0f, &X::Throw<10>, nullptr, nullptr,
             {{0, &X::AlwaysTrue, 0.0f}, {1, &X::OnThreeHitPoints, 0.0f}}},
            {"Bshooting", 2.0f, &X::Throw<20>, nullptr, nullptr, {{1, &X::AlwaysTrue, 0.0f}}},
            {"S2", 0.0f, nullptr, nullptr, nullptr, {{0, &X::ArcherInArena, 0.0f}}},
        });
}
