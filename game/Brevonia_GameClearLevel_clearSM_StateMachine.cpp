/*
 * Builds a two-state machine that waits and then requests the credits.
 */
#include "Brevonia_GameClearLevel.h"

#include "Brevonia_MyGame.h"

GameClearLevel::Machine* GameClearLevel::Build_clearSM(GameClearLevel& owner)
{
    // Transitions name their targets by row index, so reordering the rows means reordering these
    // too; the machine starts in row 1. The credits row has no transitions and is final.
    enum State : int32_t { ToCredits, Waiting }; // in row order
    return Brevonia::BuildMachine<GameClearLevel>(
        owner, "clearSM", Waiting,
        {
            {"ToMenu", 0.0f, &GameClearLevel::RequestLevel<MyGame::Level_credits>, nullptr, nullptr, {}},
            {"Default", 5.0f, nullptr, nullptr, nullptr,
             {{ToCredits, &GameClearLevel::AlwaysTrue, 0.0f}, {ToCredits, &GameClearLevel::LeftButtonTriggered, 0.0f}}},
        });
}
