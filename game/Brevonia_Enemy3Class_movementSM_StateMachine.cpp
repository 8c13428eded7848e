#include "Brevonia_Enemy3Class.h"

Enemy3Class::Machine* Enemy3Class::Build_movementSM(Enemy3Class& owner)
{
    return Brevonia::BuildMachine<Enemy3Class>(
        owner, "movementSM", 0,
        {
            {"Left", 1.5f, &Enemy3Class::WalkLeft, &Enemy3Class::WalkLeft, nullptr,
             {{1, &Enemy3Class::IsPastPatrolEnd, 0.0f}}},
            {"Right", 1.5f, &Enemy3Class::WalkRight, &Enemy3Class::WalkRight, nullptr,
             {{0, &Enemy3Class::IsPastPatrolStart, 0.0f}}},
        });
}
