#include "Brevonia_MyGame.h"
#include "Brevonia_Portal2Class.h"

Portal2Class::Machine* Portal2Class::Build_TeleportationSM(Portal2Class& owner)
{
    return Brevonia::BuildMachine<Portal2Class>(
        owner, "TeleportationSM", 0,
        {
            {"Start", 0.0f, nullptr, nullptr, nullptr, {{2, &Portal2Class::TouchesArcher, 0.0f}}},
            {"End", 0.0f, &Portal2Class::RequestLevel<MyGame::Level_LevelClear>, nullptr, nullptr, {}},
            {"Buffer", 0.0f, nullptr, nullptr, nullptr, {{1, &Portal2Class::AlwaysTrue, 1.5f}}},
        });
}
