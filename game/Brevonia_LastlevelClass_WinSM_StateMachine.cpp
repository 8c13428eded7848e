#include "Brevonia_LastlevelClass.h"

LastlevelClass::Machine* LastlevelClass::Build_WinSM(LastlevelClass& owner)
{
    return Brevonia::BuildMachine<LastlevelClass>(
        owner, "WinSM", 0,
        {
            {"S0", 0.0f, nullptr, nullptr, nullptr, {{2, &LastlevelClass::BothHalvesDestroyed, 0.0f}}},
            {"S2", 0.0f, &LastlevelClass::GoToGameClear, nullptr, nullptr, {}},
            {"S1", 5.0f, &LastlevelClass::StopArcher, &LastlevelClass::StopArcher, nullptr,
             {{1, &LastlevelClass::AlwaysTrue, 0.0f}}},
        });
}
