/*
 * Builds the win sequence: S0 waits for both halves, S1 holds the archer for 5 seconds, and S2
 * requests the game-clear level once on entry. S2 has no transitions, so the request is not
 * repeated.
 */
#include "Brevonia_LastlevelClass.h"

LastlevelClass::Machine* LastlevelClass::Build_WinSM(LastlevelClass& owner)
{
    // The rows do not stand in playing order: Won is index 2 and leads back to index 1.
    enum State : int32_t { Playing, ToGameClear, Won }; // in row order
    return Brevonia::BuildMachine<LastlevelClass>(
        owner, "WinSM", Playing,
        {
            {"S0", 0.0f, nullptr, nullptr, nullptr, {{Won, &LastlevelClass::BothHalvesDestroyed, 0.0f}}},
            {"S2", 0.0f, &LastlevelClass::GoToGameClear, nullptr, nullptr, {}},
            {"S1", 5.0f, &LastlevelClass::StopArcher, &LastlevelClass::StopArcher, nullptr,
             {{ToGameClear, &LastlevelClass::AlwaysTrue, 0.0f}}},
        });
}
