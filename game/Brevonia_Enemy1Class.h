#pragma once

// The slow ground enemy: walks right for 1.8 s from where it starts, then
// left until it is back past its start. Also the rules every ground enemy
// shares: one arrow kills it (a burst, "enemydestroy", a coin left behind)
// and touching the archer hurts her.

#include "Brevonia_GameClass.h"
#include "Marrowgate_Sprite.h"

#include <cstdint>

namespace Brevonia
{
    // A ground enemy's start: two lives and the point its patrol is
    // measured from, truncated toward zero.
    void StartGroundEnemy(const Marrowgate::GameObject& enemy, int32_t& startX, int32_t& startY, int32_t& lives);
    // Walking along the ground: velocity (speed, 0), facing flipped or not.
    void WalkGroundEnemy(Marrowgate::Sprite& enemy, float speed, bool flip);
    // The arrow and touch tests, after the machines: an arrow kills the
    // enemy, and touching the archer hurts her, also in the frame it dies.
    void HitGroundEnemy(Marrowgate::Sprite& enemy);
}

class Enemy1Class : public Brevonia::GameClass<Enemy1Class, Marrowgate::Sprite>
{
public:
    BREVONIA_GAME_CLASS(Enemy1Class)
    static Machine* Build_movementSM(Enemy1Class& owner);
    static constexpr Builder Machines[] = {&Build_movementSM};
    Machine& movementSM() { return GetMachine(0); }

    void OnStart() override;
    void Update(float dt) override;

    // movementSM
    void WalkLeft(float dt);
    void WalkRight(float dt);
    bool IsLeftOfStart(float dt);

    int32_t startX = 0;
    int32_t startY = 0;
    int32_t lives = 2;
};
