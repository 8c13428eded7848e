#include "Brevonia_TotemClass.h"

TotemClass::Machine* TotemClass::Build_ShootingSM(TotemClass& owner)
{
    return Brevonia::BuildMachine<TotemClass>(
        owner, "ShootingSM", 0,
        {
            {"IDLE", 3.0f, nullptr, nullptr, nullptr, {{1, &TotemClass::AlwaysTrue, 0.0f}}},
            {"SHOOTING1", 0.3f, &TotemClass::Shoot, nullptr, nullptr, {{2, &TotemClass::AlwaysTrue, 0.8f}}},
            {"SHOOTING3", 0.3f, &TotemClass::Shoot, nullptr, nullptr, {{0, &TotemClass::AlwaysTrue, 0.0f}}},
        });
}
