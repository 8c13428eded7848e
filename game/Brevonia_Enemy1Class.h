#pragma once

// The slow ground enemy: walks right for 1.8 s from where it starts, then
// left until it is back past its start. Also the body every ground enemy
// shares: one arrow kills it (a burst, "enemydestroy", a coin left behind)
// and touching the archer hurts her.

#include "Brevonia_GameClass.h"
#include "Marrowgate_Sprite.h"

#include <cstdint>

namespace Brevonia
{
    // A ground enemy: the sprite, its variables and the actions and
    // conditions of its walking machine.
    class GroundEnemy : public Marrowgate::Sprite
    {
    public:
        using Marrowgate::Sprite::Sprite;
        GroundEnemy() = default;
        // A copy starts from the defaults, which its start hook gives.
        GroundEnemy(const GroundEnemy& other) : Marrowgate::Sprite(other) {}

        // Walking: velocity (Speed, 0) in the physics engine's units, facing
        // flipped or not; set on entry and every frame. A whole Speed: clang
        // 14 takes no floating-point template argument.
        template <int32_t Speed, bool Flip>
        void Walk(float dt)
        {
            (void)dt;
            SetVelocity(Math::Vector2D(static_cast<float>(Speed), 0.0f));
            SetFlipHorizontal(Flip);
        }
        // Strictly left (right) of Offset from where it started.
        template <int32_t Offset>
        bool IsLeftOf(float dt)
        {
            (void)dt;
            return GetPositionX() < static_cast<float>(startX + Offset);
        }
        template <int32_t Offset>
        bool IsRightOf(float dt)
        {
            (void)dt;
            return GetPositionX() > static_cast<float>(startX + Offset);
        }

        int32_t startX = 0;
        int32_t startY = 0;
        int32_t lives = 2;

    protected:
        // Two lives and the point the patrol is measured from, truncated
        // toward zero.
        void StartWalking();
        // The arrow and touch tests, after the machines: an arrow kills the
        // enemy, and touching the archer hurts her, also in the frame it
        // dies.
        void TakeHits();
    };
}

class Enemy1Class : public Brevonia::GameClass<Enemy1Class, Brevonia::GroundEnemy>
{
public:
    BREVONIA_GAME_CLASS(Enemy1Class)
    static Machine* Build_movementSM(Enemy1Class& owner);
    static constexpr Builder Machines[] = {&Build_movementSM};
    Machine& movementSM() { return GetMachine(0); }

    void OnStart() override;
    void Update(float dt) override;
};
