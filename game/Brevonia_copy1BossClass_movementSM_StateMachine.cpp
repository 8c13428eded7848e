#include "Brevonia_copy1BossClass.h"

copy1BossClass::Machine* copy1BossClass::Build_movementSM(copy1BossClass& owner)
{
    return Brevonia::BuildMachine<copy1BossClass>(
        owner, "movementSM", 4,
        {
            {"RIGHT", 2.0f, &copy1BossClass::WalkRight, nullptr, nullptr,
             {{3, &copy1BossClass::AlwaysTrue, 0.0f},
              {1, &copy1BossClass::GameLost, 0.0f},
              {4, &copy1BossClass::ArenaLeft, 0.0f}}},
            {"Stay", 0.0f, &copy1BossClass::Stop, nullptr, nullptr, {{5, &copy1BossClass::GameOn, 0.0f}}},
            {"LEFT", 2.0f, &copy1BossClass::WalkLeft, nullptr, nullptr,
             {{3, &copy1BossClass::AlwaysTrue, 3.0f},
              {1, &copy1BossClass::GameLost, 0.0f},
              {4, &copy1BossClass::ArenaLeft, 0.0f}}},
            {"IDLE", 0.0f, &copy1BossClass::Stop, nullptr, nullptr,
             {{6, &copy1BossClass::AlwaysTrue, 1.0f}, {1, &copy1BossClass::GameLost, 0.0f}}},
            {"WAIT", 0.0f, nullptr, nullptr, nullptr, {{5, &copy1BossClass::ArenaEntered, 0.0f}}},
            {"Start", 0.0f, &copy1BossClass::Stop, nullptr, nullptr,
             {{2, &copy1BossClass::ArcherLeft, 0.0f},
              {0, &copy1BossClass::ArcherRight, 0.0f},
              {1, &copy1BossClass::GameLost, 0.0f}}},
            {"SHOOT", 0.0f, &copy1BossClass::Shoot, nullptr, nullptr,
             {{5, &copy1BossClass::AlwaysTrue, 0.0f}, {1, &copy1BossClass::GameLost, 0.0f}}},
        });
}
