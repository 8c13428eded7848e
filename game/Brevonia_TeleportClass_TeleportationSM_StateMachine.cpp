#include "Brevonia_TeleportClass.h"

TeleportClass::Machine* TeleportClass::Build_TeleportationSM(TeleportClass& owner)
{
    return Brevonia::BuildMachine<TeleportClass>(
        owner, "TeleportationSM", 2,
        {
            {"Buffer", 0.0f, nullptr, nullptr, nullptr, {{1, &TeleportClass::AlwaysTrue, 0.5f}}},
            {"End", 0.0f, &TeleportClass::TeleportArcher, nullptr, nullptr, {{2, &TeleportClass::AlwaysTrue, 2.0f}}},
            {"Start", 0.0f, nullptr, nullptr, nullptr, {{0, &TeleportClass::TouchesArcher, 0.0f}}},
        });
}
