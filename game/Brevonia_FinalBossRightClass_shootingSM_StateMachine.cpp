#include "Brevonia_FinalBossRightClass.h"

// "Bshooting" would throw faster, but "flameball" always re-enters itself
// first, so it is never reached.
FinalBossRightClass::Machine* FinalBossRightClass::Build_shootingSM(FinalBossRightClass& owner)
{
    using X = FinalBossRightClass;
    enum State : int32_t { Flameball, FastThrow, Waiting }; // in row order
    static_assert(Waiting == X::WaitingToShootState);
    return Brevonia::BuildMachine<X>(
        owner, "shootingSM", WaitingToShootState,
        {
            {"flameball", 2.0f, &X::Throw<10>, nullptr, nullptr,
             {{Flameball, &X::AlwaysTrue, 0.0f}, {FastThrow, &X::OnThreeHitPoints, 0.0f}}},
            {"Bshooting", 2.0f, &X::Throw<20>, nullptr, nullptr, {{FastThrow, &X::AlwaysTrue, 0.0f}}},
            {"S2", 0.0f, nullptr, nullptr, nullptr, {{Flameball, &X::ArcherInArena, 0.0f}}},
        });
}
