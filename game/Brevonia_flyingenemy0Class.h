#pragma once

// The flying enemy that swoops: it hovers at least 3 s, then dives at speed
// 20 toward where the archer was once she is within 500 across and 400 up
// or down, and flies back home at the same speed. Three arrow hits kill it.
// Also the body the swooping enemies share.

#include "Brevonia_GameClass.h"
#include "Brevonia_Gameplay.h"
#include "Marrowgate_Sprite.h"

#include <cstdint>

namespace Brevonia
{
    // A swooping enemy: the sprite, its variables and the actions and
    // conditions its machine shares with the other one.
    class SwoopingEnemy : public Marrowgate::Sprite
    {
    public:
        using Marrowgate::Sprite::Sprite;
        SwoopingEnemy() = default;
        // A copy starts from the defaults, which its start hook gives.
        SwoopingEnemy(const SwoopingEnemy& other) : Marrowgate::Sprite(other) {}

        // movementSM
        void Hover(float dt);
        // Its own position, truncated, as the recorded one.
        void RecordPosition(float dt);
        // The archer's position, truncated, as the target; kept without her.
        void RecordArcher(float dt);
        // The target lies less than 500 across and less than 400 up or down
        // from the recorded position.
        bool SeesArcher(float dt);

        int32_t blinkFrames = 0;
        int32_t hitPoints = 3;
        int32_t targetX = 0;
        int32_t targetY = 0;
        int32_t currentX = 0;
        int32_t currentY = 0;
        int32_t homeX = 0;
        int32_t homeY = 0;
        FreezeState freeze;

    protected:
        // The hit points, no blinking, and where it starts as its home.
        void StartSwooping(int32_t startHitPoints);
        // Touch, arrows and blinking; at 0 hit points it dies: the progress
        // flag set (none for null), a burst, "enemydestroy" and a coin.
        void TakeHits(int32_t* progressFlag);
    };
}

class flyingenemy0Class : public Brevonia::GameClass<flyingenemy0Class, Brevonia::SwoopingEnemy>
{
public:
    BREVONIA_GAME_CLASS(flyingenemy0Class)
    static Machine* Build_movementSM(flyingenemy0Class& owner);
    static constexpr Builder Machines[] = {&Build_movementSM};
    Machine& movementSM() { return GetMachine(0); }

    void OnStart() override;
    void Update(float dt) override;

    // movementSM
    void FlyHome(float dt);
    void Swoop(float dt);
    bool IsHome(float dt);
    bool ReachedTarget(float dt);
};
