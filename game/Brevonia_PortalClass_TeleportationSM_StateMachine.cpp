#include "Brevonia_MyGame.h"
#include "Brevonia_PortalClass.h"

PortalClass::Machine* PortalClass::Build_TeleportationSM(PortalClass& owner)
{
    enum State : int32_t { Buffer, End, Start }; // in row order
    return Brevonia::BuildMachine<PortalClass>(
        owner, "TeleportationSM", Start,
        {
            {"Buffer", 0.0f, nullptr, nullptr, nullptr, {{End, &PortalClass::AlwaysTrue, 1.5f}}},
            {"End", 0.0f, &PortalClass::RequestLevel<MyGame::Level_LevelClear>, nullptr, nullptr, {}},
            {"Start", 0.0f, nullptr, nullptr, nullptr, {{Buffer, &PortalClass::TouchesArcher, 0.0f}}},
        });
}
