#pragma once

// The level class of the game-over screen: the play-through's run variables
// start again; the menu follows after 5 seconds ("gameoverSM").

#include "Brevonia_GameClass.h"

class GameOverLevel : public Brevonia::LevelClass<GameOverLevel>
{
public:
    BREVONIA_LEVEL_CLASS(GameOverLevel)
    static Machine* Build_gameoverSM(GameOverLevel& owner);
    static constexpr Builder Machines[] = {&Build_gameoverSM};
    Machine& gameoverSM() { return GetMachine(0); }

    void OnStart() override;
};
