#include "Brevonia_GameClearLevel.h"

#include "Brevonia_MyGame.h"

GameClearLevel::Machine* GameClearLevel::Build_clearSM(GameClearLevel& owner)
{
    return Brevonia::BuildMachine<GameClearLevel>(
        owner, "clearSM", 1,
        {
            {"ToMenu", 0.0f, &GameClearLevel::RequestLevel<MyGame::Level_credits>, nullptr, nullptr, {}},
            {"Default", 5.0f, nullptr, nullptr, nullptr,
             {{0, &GameClearLevel::AlwaysTrue, 0.0f}, {0, &GameClearLevel::LeftButtonTriggered, 0.0f}}},
        });
}
