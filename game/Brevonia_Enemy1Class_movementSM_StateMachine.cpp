#include "Brevonia_Enemy1Class.h"

Enemy1Class::Machine* Enemy1Class::Build_movementSM(Enemy1Class& owner)
{
    return Brevonia::BuildMachine<Enemy1Class>(
        owner, "movementSM", 1,
        {
            {"Left", 1.8f, &Enemy1Class::WalkLeft, &Enemy1Class::WalkLeft, nullptr,
             {{1, &Enemy1Class::IsLeftOfStart, 0.0f}}},
            {"Right", 1.8f, &Enemy1Class::WalkRight, &Enemy1Class::WalkRight, nullptr,
             {{0, &Enemy1Class::AlwaysTrue, 0.0f}}},
        });
}
