#pragma once

// The flying enemy of the last level's swarm: it hovers at least 2 s, then,
// once the archer is within 500 across and 400 up or down, dives at her at
// speed 25 for 2 s and climbs away for 1 s. Four arrow hits kill it, and
// the first one killed opens the way on (MyGame::flyingEnemyBDefeated).

#include "Brevonia_GameClass.h"
#include "Brevonia_Gameplay.h"
#include "Marrowgate_Sprite.h"

#include <cstdint>

class copyflyingenemyClass : public Brevonia::GameClass<copyflyingenemyClass, Marrowgate::Sprite>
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
    void Hover(float dt);
    void Climb(float dt);
    void RecordPosition(float dt);
    void RecordArcher(float dt);
    bool SeesArcher(float dt);

    int32_t blinkFrames = 0;
    int32_t hitPoints = 4;
    int32_t targetX = 0;
    int32_t targetY = 0;
    int32_t currentX = 0;
    int32_t currentY = 0;
    int32_t homeX = 0;
    int32_t homeY = 0;
    Brevonia::FreezeState freeze;
};
