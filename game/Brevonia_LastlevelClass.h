#pragma once

// The level class of "LastLevel": losing a life as in the other playable
// levels (the last one leads to the game-over screen at once), and "WinSM":
// once both halves of the final boss are destroyed the archer is held still
// for 5 seconds, then the game-clear screen follows.

#include "Brevonia_GameClass.h"

class LastlevelClass : public Brevonia::LevelClass<LastlevelClass>
{
public:
    BREVONIA_LEVEL_CLASS(LastlevelClass)
    static Machine* Build_WinSM(LastlevelClass& owner);
    static constexpr Builder Machines[] = {&Build_WinSM};
    Machine& WinSM() { return GetMachine(0); }

    void OnStart() override;
    void Update(float dt) override;

    // "WinSM"'s condition and actions.
    bool BothHalvesDestroyed(float dt);
    void StopArcher(float dt);
    void GoToGameClear(float dt);

    bool checkpointReached = false;
};
