#pragma once

// The boss "boss" of "level0". It waits at x 6950 until the archer enters
// its arena (x above 5800, y below 450), then walks toward her side, stops,
// shoots a fireball at her and starts over; it waits again when she leaves.
// Ten arrow hits kill it, each followed by 30 frames of blinking in which
// arrows do nothing. It stays between x 5971 and 7019. Its death shows the
// level's exit (MyGame::bossDefeated) and leaves a red herb and a chunk of
// gold. Also the body both bosses share.

#include "Brevonia_GameClass.h"
#include "Marrowgate_Sprite.h"

#include <cstdint>

namespace Brevonia
{
    // A boss that guards an arena: the sprite, its variables and the actions
    // and conditions its machine shares with the other one.
    class ArenaBoss : public Marrowgate::Sprite
    {
    public:
        using Marrowgate::Sprite::Sprite;
        ArenaBoss() = default;
        // A copy starts from the defaults, which its start hook gives.
        ArenaBoss(const ArenaBoss& other) : Marrowgate::Sprite(other) {}

        // movementSM
        void Stop(float dt);
        // Walking: velocity (Speed, 0) set once, facing flipped or not. A
        // whole Speed: clang 14 takes no floating-point template argument.
        template <int32_t Speed, bool Flip>
        void Walk(float dt)
        {
            (void)dt;
            SetVelocity(Math::Vector2D(static_cast<float>(Speed), 0.0f));
            SetFlipHorizontal(Flip);
        }
        // The shot: the boss faces the archer's side (flipped toward the
        // left) and shoots a clone of "fireball" from 50 below its centre
        // at speed 30 toward her, flipped when it flies right, with the
        // fireball sound when she is within 1200 across. Nothing without
        // her.
        void Shoot(float dt);
        // Record her x, truncated, in archerX; she stands left (right) of
        // the boss. False without her.
        bool ArcherLeft(float dt);
        bool ArcherRight(float dt);
        // The run is lost (fewer than 0 lives), or not.
        bool GameLost(float dt);
        bool GameOn(float dt);

        int32_t archerX = 0;
        // Restored by "level0" when the archer dies.
        int32_t hitPoints = 10;
        int32_t blinkFrames = 0;

    protected:
        // Ten hit points, no blinking.
        void StartGuarding();
        // Touching the archer hurts her; an arrow costs a hit point and
        // starts the blinking, unless the boss is blinking already; then the
        // blink rule.
        void TakeGuardedHits();
    };
}

class BossClass : public Brevonia::GameClass<BossClass, Brevonia::ArenaBoss>
{
public:
    BREVONIA_GAME_CLASS(BossClass)
    static Machine* Build_movementSM(BossClass& owner);
    static constexpr Builder Machines[] = {&Build_movementSM};
    Machine& movementSM() { return GetMachine(0); }

    void OnStart() override;
    void Update(float dt) override;

    // movementSM
    void TakePost(float dt);
    bool ArenaEntered(float dt);
    bool ArenaLeft(float dt);
};
