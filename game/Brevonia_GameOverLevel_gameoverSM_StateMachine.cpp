/*
 * Builds a two-state machine that waits and then requests the menu.
 */
#include "Brevonia_GameOverLevel.h"

#include "Brevonia_MyGame.h"

GameOverLevel::Machine* GameOverLevel::Build_gameoverSM(GameOverLevel& owner)
{
    // The values are row indices used as transition targets, so they must change together with the
    // rows. Waiting is row 0 here, unlike in clearSM, and the menu row has no way out.
    enum State : int32_t { Waiting, ToMenu }; // in row order
    return Brevonia::BuildMachine<GameOverLevel>(
        owner, "gameoverSM", Waiting,
        {
            {"Default", 5.0f, nullptr, nullptr, nullptr,
             {{ToMenu, &GameOverLevel::AlwaysTrue, 0.0f}, {ToMenu, &GameOverLevel::LeftButtonTriggered, 0.0f}}},
            {"ToMenu", 0.0f, &GameOverLevel::RequestLevel<MyGame::Level_menu>, nullptr, nullptr, {}},
        });
}
