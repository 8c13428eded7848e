#pragma once

// The flying enemy of the last level's swarm: it hovers at least 2 s, then,
// once the archer is within 500 across and 400 up or down, dives at her at
// speed 25 for 2 s and climbs away for 1 s. Four arrow hits kill it, and
// the first one killed opens the way on (MyGame::flyingEnemyBDefeated).

#include "Brevonia_GameClass.h"
#include "Brevonia_flyingenemy0Class.h"

class copyflyingenemyClass : public Brevonia::GameClass<copyflyingenemyClass, Brevonia::SwoopingEnemy>
{
public:
    BREVONIA_GAME_CLASS(copyflyingenemyClass)
    static Machine* Build_movementSM(copyflyingenemyClass& owner);
    static constexpr Builder Machines[] = {&Build_movementSM};
    Machine& movementSM() { return GetMachine(0); }

    void OnStart() override;
    void Update(float dt) override;

    // movementSM
    void Swoop(float dt);
    void Climb(float dt);
};
