#include "Brevonia_MyGame.h"
#include "Brevonia_PortalClass.h"

PortalClass::Machine* PortalClass::Build_TeleportationSM(PortalClass& owner)
{
    return Brevonia::BuildMachine<PortalClass>(
        owner, "TeleportationSM", 2,
        {
            {"Buffer", 0.0f, nullptr, nullptr, nullptr, {{1, &PortalClass::AlwaysTrue, 1.5f}}},
            {"End", 0.0f, &PortalClass::RequestLevel<MyGame::Level_LevelClear>, nullptr, nullptr, {}},
            {"Start", 0.0f, nullptr, nullptr, nullptr, {{0, &PortalClass::TouchesArcher, 0.0f}}},
        });
}
