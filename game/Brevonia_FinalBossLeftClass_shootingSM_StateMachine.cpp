#include "Brevonia_FinalBossLeftClass.h"

// "Bshooting" would throw faster, but "flameball" always re-enters itself
// first, so it is never reached.
FinalBossLeftClass::Machine* FinalBossLeftClass::Build_shootingSM(FinalBossLeftClass& owner)
{
    using X = FinalBossLeftClass;
    enum State : int32_t { FastThrow, Flameball, Waiting }; // in row order
    static_assert(Waiting == X::WaitingToShootState);
    return Brevonia::BuildMachine<X>(
        owner, "shootingSM", WaitingToShootState,
        {
            {"Bshooting", 1.5f, &X::Throw<40>, nullptr, nullptr, {{FastThrow, &X::AlwaysTrue, 0.0f}}},
            {"flameball", 2.0f, &X::Throw<30>, nullptr, nullptr,
             {{Flameball, &X::AlwaysTrue, 0.0f}, {FastThrow, &X::OnThreeHitPoints, 0.0f}}},
            {"S2", 0.0f, nullptr, nullptr, nullptr, {{Flameball, &X::ArcherInArena, 0.0f}}},
        });
}
