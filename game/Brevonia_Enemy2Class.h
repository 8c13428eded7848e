#pragma once

// The fast ground enemy: walks at speed 7 between its start and 70 units
// right of it. Its state "Right" walks toward negative x and "Left" toward
// positive x, so the turn tests read the other way round.

#include "Brevonia_Enemy1Class.h"
#include "Brevonia_GameClass.h"

class Enemy2Class : public Brevonia::GameClass<Enemy2Class, Brevonia::GroundEnemy>
{
public:
    BREVONIA_GAME_CLASS(Enemy2Class)
    static Machine* Build_movementSM(Enemy2Class& owner);
    static constexpr Builder Machines[] = {&Build_movementSM};
    Machine& movementSM() { return GetMachine(0); }

    void OnStart() override;
    void Update(float dt) override;
};
