#include "Brevonia_Enemy3Class.h"

Enemy3Class::Machine* Enemy3Class::Build_respawnSM(Enemy3Class& owner)
{
    return Brevonia::BuildMachine<Enemy3Class>(
        owner, "respawnSM", 0,
        {
            {"Alive", 0.0f, nullptr, nullptr, nullptr, {{1, &Enemy3Class::IsOutOfLives, 0.0f}}},
            {"Respawn", 0.0f, &Enemy3Class::Respawn, nullptr, nullptr, {{0, &Enemy3Class::HasLives, 0.0f}}},
        });
}
