/*
 * Builds the machine that calls Respawn once, on entering that state at zero lives, and returns to
 * Alive when lives is nonzero.
 */
#include "Brevonia_Enemy3Class.h"

Enemy3Class::Machine* Enemy3Class::Build_respawnSM(Enemy3Class& owner)
{
    enum State : int32_t { Alive, Respawn }; // in row order
    return Brevonia::BuildMachine<Enemy3Class>(
        owner, "respawnSM", Alive,
        {
            {"Alive", 0.0f, nullptr, nullptr, nullptr, {{Respawn, &Enemy3Class::IsOutOfLives, 0.0f}}},
            {"Respawn", 0.0f, &Enemy3Class::Respawn, nullptr, nullptr, {{Alive, &Enemy3Class::HasLives, 0.0f}}},
        });
}
