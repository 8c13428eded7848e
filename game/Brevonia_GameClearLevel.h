#pragma once

// The level class of the game-clear screen: the game counts as cleared for
// the rest of the run; the credits follow after 5 seconds ("clearSM").

#include "Brevonia_GameClass.h"

class GameClearLevel : public Brevonia::LevelClass<GameClearLevel>
{
public:
    BREVONIA_LEVEL_CLASS(GameClearLevel)
    static Machine* Build_clearSM(GameClearLevel& owner);
    static constexpr Builder Machines[] = {&Build_clearSM};
    Machine& clearSM() { return GetMachine(0); }

    void OnStart() override;
};
