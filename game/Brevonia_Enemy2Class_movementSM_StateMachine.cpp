#include "Brevonia_Enemy2Class.h"

// "Right" walks toward negative x and "Left" toward positive x.
Enemy2Class::Machine* Enemy2Class::Build_movementSM(Enemy2Class& owner)
{
    return Brevonia::BuildMachine<Enemy2Class>(
        owner, "movementSM", 0,
        {
            {"Right", 2.1f, &Enemy2Class::WalkLeft, &Enemy2Class::WalkLeft, nullptr,
             {{1, &Enemy2Class::IsPastPatrolEnd, 0.0f}}},
            {"Left", 2.1f, &Enemy2Class::WalkRight, &Enemy2Class::WalkRight, nullptr,
             {{0, &Enemy2Class::IsLeftOfStart, 0.0f}}},
        });
}
