#include "Brevonia_copy1BossClass.h"

// The boss's states in another order; it starts in "WAIT" all the same.
copy1BossClass::Machine* copy1BossClass::Build_movementSM(copy1BossClass& owner)
{
    using X = copy1BossClass;
    return Brevonia::BuildMachine<X>(
        owner, "movementSM", 4,
        {
            {"RIGHT", 2.0f, &X::Walk<6.0f, true>, nullptr, nullptr,
             {{3, &X::AlwaysTrue, 0.0f}, {1, &X::GameLost, 0.0f}, {4, &X::ArenaLeft, 0.0f}}},
            {"Stay", 0.0f, &X::Stop, nullptr, nullptr, {{5, &X::GameOn, 0.0f}}},
            {"LEFT", 2.0f, &X::Walk<-6.0f, false>, nullptr, nullptr,
             {{3, &X::AlwaysTrue, 3.0f}, {1, &X::GameLost, 0.0f}, {4, &X::ArenaLeft, 0.0f}}},
            {"IDLE", 0.0f, &X::Stop, nullptr, nullptr, {{6, &X::AlwaysTrue, 1.0f}, {1, &X::GameLost, 0.0f}}},
            {"WAIT", 0.0f, nullptr, nullptr, nullptr, {{5, &X::ArenaEntered, 0.0f}}},
            {"Start", 0.0f, &X::Stop, nullptr, nullptr,
             {{2, &X::ArcherLeft, 0.0f}, {0, &X::ArcherRight, 0.0f}, {1, &X::GameLost, 0.0f}}},
            {"SHOOT", 0.0f, &X::Shoot, nullptr, nullptr, {{5, &X::AlwaysTrue, 0.0f}, {1, &X::GameLost, 0.0f}}},
        });
}
