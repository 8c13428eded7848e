#include "Brevonia_LevelclearLevel.h"

#include "Brevonia_MyGame.h"

LevelclearLevel::Machine* LevelclearLevel::Build_LevelClearSM(LevelclearLevel& owner)
{
    return Brevonia::BuildMachine<LevelclearLevel>(
        owner, "LevelClearSM", 0,
        {
            {"DEFAULT", 5.0f, nullptr, nullptr, nullptr,
             {{1, &LevelclearLevel::AlwaysTrue, 0.0f}, {1, &LevelclearLevel::LeftButtonTriggered, 0.0f}}},
            {"CLEAR", 0.0f, &LevelclearLevel::RequestLevel<MyGame::Level_intermediate>, nullptr, nullptr, {}},
        });
}
