#pragma once

// The level class of the level-clear screen: it marks the first, then the
// second playable level as cleared; the shop follows after 5 seconds
// ("LevelClearSM").

#include "Brevonia_GameClass.h"

class LevelclearLevel : public Brevonia::LevelClass<LevelclearLevel>
{
public:
    BREVONIA_LEVEL_CLASS(LevelclearLevel)
    static Machine* Build_LevelClearSM(LevelclearLevel& owner);
    static constexpr Builder Machines[] = {&Build_LevelClearSM};
    Machine& LevelClearSM() { return GetMachine(0); }

    void OnStart() override;
};
