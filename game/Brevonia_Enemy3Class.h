#pragma once

// The ground enemy that walks left of its start: to 60 units left of it and
// back at speed 3. Its second machine would bring a copy of the enemy
// "enemy" back at its start once it has no lives left.

#include "Brevonia_Enemy1Class.h"
#include "Brevonia_GameClass.h"

class Enemy3Class : public Brevonia::GameClass<Enemy3Class, Brevonia::GroundEnemy>
{
public:
    BREVONIA_GAME_CLASS(Enemy3Class)
    static Machine* Build_movementSM(Enemy3Class& owner);
    static Machine* Build_respawnSM(Enemy3Class& owner);
    static constexpr Builder Machines[] = {&Build_movementSM, &Build_respawnSM};
    Machine& movementSM() { return GetMachine(0); }
    Machine& respawnSM() { return GetMachine(1); }

    void OnStart() override;
    void Update(float dt) override;

    // respawnSM
    void Respawn(float dt);
    bool IsOutOfLives(float dt);
    bool HasLives(float dt);
};
