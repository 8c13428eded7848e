/*
 * Fires on entering each shooting state. One cycle is 3.0 s idle, 0.3 + 0.8 s after the first shot
 * and 0.3 s after the second, 4.4 s together.
 */
#include "Brevonia_TotemClass.h"

TotemClass::Machine* TotemClass::Build_ShootingSM(TotemClass& owner)
{
    // Starting in Idle puts the first shot 3 s after the start.
    enum State : int32_t { Idle, Shooting1, Shooting3 }; // in row order
    return Brevonia::BuildMachine<TotemClass>(
        owner, "ShootingSM", Idle,
        {
            {"IDLE", 3.0f, nullptr, nullptr, nullptr, {{Shooting1, &TotemClass::AlwaysTrue, 0.0f}}},
            {"SHOOTING1", 0.3f, &TotemClass::Shoot, nullptr, nullptr, {{Shooting3, &TotemClass::AlwaysTrue, 0.8f}}},
            {"SHOOTING3", 0.3f, &TotemClass::Shoot, nullptr, nullptr, {{Idle, &TotemClass::AlwaysTrue, 0.0f}}},
        });
}
