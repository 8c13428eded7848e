#include "Brevonia_BossClass.h"

BossClass::Machine* BossClass::Build_movementSM(BossClass& owner)
{
    return Brevonia::BuildMachine<BossClass>(
        owner, "movementSM", 0,
        {
            {"WAIT", 0.0f, &BossClass::TakePost, nullptr, nullptr, {{1, &BossClass::ArenaEntered, 0.0f}}},
            {"Start", 0.0f, &BossClass::Stop, nullptr, nullptr,
             {{2, &BossClass::ArcherLeft, 0.0f}, {3, &BossClass::ArcherRight, 0.0f}, {4, &BossClass::GameLost, 0.0f}}},
            {"LEFT", 1.5f, &BossClass::WalkLeft, nullptr, nullptr,
             {{5, &BossClass::AlwaysTrue, 3.0f}, {4, &BossClass::GameLost, 0.0f}, {0, &BossClass::ArenaLeft, 0.0f}}},
            {"RIGHT", 1.5f, &BossClass::WalkRight, nullptr, nullptr,
             {{5, &BossClass::AlwaysTrue, 0.0f}, {4, &BossClass::GameLost, 0.0f}, {0, &BossClass::ArenaLeft, 0.0f}}},
            {"Stay", 0.0f, &BossClass::Stop, nullptr, nullptr, {{1, &BossClass::GameOn, 0.0f}}},
            {"IDLE", 0.0f, &BossClass::Stop, nullptr, nullptr,
             {{6, &BossClass::AlwaysTrue, 1.0f}, {4, &BossClass::GameLost, 0.0f}}},
            {"SHOOT", 0.0f, &BossClass::Shoot, nullptr, nullptr,
             {{1, &BossClass::AlwaysTrue, 0.0f}, {4, &BossClass::GameLost, 0.0f}}},
        });
}
