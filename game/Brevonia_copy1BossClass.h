#pragma once

// The minor boss "boss" of the last level: the boss of "level0" with its own
// arena (entered at x above 1420 and y above 1164), slower walks (speed 6 for
// at least 2 s), x held between 950 and 6530, and a death that leaves only a
// chunk of gold.

#include "Brevonia_BossClass.h"
#include "Brevonia_GameClass.h"

class copy1BossClass : public Brevonia::GameClass<copy1BossClass, Brevonia::ArenaBoss>
{
public:
    BREVONIA_GAME_CLASS(copy1BossClass)
    static Machine* Build_movementSM(copy1BossClass& owner);
    static constexpr Builder Machines[] = {&Build_movementSM};
    Machine& movementSM() { return GetMachine(0); }

    void OnStart() override;
    void Update(float dt) override;

    // movementSM
    bool ArenaEntered(float dt);
    bool ArenaLeft(float dt);
};
