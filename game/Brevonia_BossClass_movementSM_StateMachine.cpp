#include "Brevonia_BossClass.h"

BossClass::Machine* BossClass::Build_movementSM(BossClass& owner)
{
    using X = BossClass;
    return Brevonia::BuildMachine<X>(
        owner, "movementSM", 0,
        {
            {"WAIT", 0.0f, &X::TakePost, nullptr, nullptr, {{1, &X::ArenaEntered, 0.0f}}},
            {"Start", 0.0f, &X::Stop, nullptr, nullptr,
             {{2, &X::ArcherLeft, 0.0f}, {3, &X::ArcherRight, 0.0f}, {4, &X::GameLost, 0.0f}}},
            {"LEFT", 1.5f, &X::Walk<-16.0f, false>, nullptr, nullptr,
             {{5, &X::AlwaysTrue, 3.0f}, {4, &X::GameLost, 0.0f}, {0, &X::ArenaLeft, 0.0f}}},
            {"RIGHT", 1.5f, &X::Walk<16.0f, true>, nullptr, nullptr,
             {{5, &X::AlwaysTrue, 0.0f}, {4, &X::GameLost, 0.0f}, {0, &X::ArenaLeft, 0.0f}}},
            {"Stay", 0.0f, &X::Stop, nullptr, nullptr, {{1, &X::GameOn, 0.0f}}},
            {"IDLE", 0.0f, &X::Stop, nullptr, nullptr, {{6, &X::AlwaysTrue, 1.0f}, {4, &X::GameLost, 0.0f}}},
            {"SHOOT", 0.0f, &X::Shoot, nullptr, nullptr, {{1, &X::AlwaysTrue, 0.0f}, {4, &X::GameLost, 0.0f}}},
        });
}
