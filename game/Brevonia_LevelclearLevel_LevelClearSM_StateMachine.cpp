/*
 * Builds the timed step from the level-clear screen to the shop. DEFAULT holds for its 5 seconds,
 * then CLEAR requests the intermediate level once on entry and stays there, having no transitions.
 */
#include "Brevonia_LevelclearLevel.h"

#include "Brevonia_MyGame.h"

LevelclearLevel::Machine* LevelclearLevel::Build_LevelClearSM(LevelclearLevel& owner)
{
    enum State : int32_t { Waiting, ToShop }; // in row order
    return Brevonia::BuildMachine<LevelclearLevel>(
        owner, "LevelClearSM", Waiting,
        {
            {"DEFAULT", 5.0f, nullptr, nullptr, nullptr,
             {{ToShop, &LevelclearLevel::AlwaysTrue, 0.0f}, {ToShop, &LevelclearLevel::LeftButtonTriggered, 0.0f}}},
            {"CLEAR", 0.0f, &LevelclearLevel::RequestLevel<MyGame::Level_intermediate>, nullptr, nullptr, {}},
        });
}
