#include "Brevonia_GameOverLevel.h"

#include "Brevonia_MyGame.h"

GameOverLevel::Machine* GameOverLevel::Build_gameoverSM(GameOverLevel& owner)
{
    return Brevonia::BuildMachine<GameOverLevel>(
        owner, "gameoverSM", 0,
        {
            {"Default", 5.0f, nullptr, nullptr, nullptr,
             {{1, &GameOverLevel::AlwaysTrue, 0.0f}, {1, &GameOverLevel::LeftButtonTriggered, 0.0f}}},
            {"ToMenu", 0.0f, &GameOverLevel::RequestLevel<MyGame::Level_menu>, nullptr, nullptr, {}},
        });
}
