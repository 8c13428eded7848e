#pragma once

// The minor boss "boss" of the last level: the boss of "level0" with its own
// arena (entered at x above 1420 and y above 1164), slower walks (speed 6 for
// at least 2 s), x held between 950 and 6530, and a death that leaves only a
// chunk of gold.

#include "Brevonia_BossClass.h"
#include "Brevonia_GameClass.h"
#include "Marrowgate_Sprite.h"

#include <cstdint>

class copy1BossClass : public Brevonia::GameClass<copy1BossClass, Marrowgate::Sprite>
{
public:
    BREVONIA_GAME_CLASS(copy1BossClass)
    static Machine* Build_movementSM(copy1BossClass& owner);
    static constexpr Builder Machines[] = {&Build_movementSM};
    Machine& movementSM() { return GetMachine(0); }

    void OnStart() override;
    void Update(float dt) override;

    // movementSM
    void Stop(float dt);
    void WalkLeft(float dt);
    void WalkRight(float dt);
    void Shoot(float dt);
    bool ArenaEntered(float dt);
    bool ArenaLeft(float dt);
    bool ArcherLeft(float dt);
    bool ArcherRight(float dt);
    bool GameLost(float dt);
    bool GameOn(float dt);

    int32_t archerX = 0;
    int32_t hitPoints = Brevonia::BossHitPoints;
    int32_t blinkFrames = 0;
};
