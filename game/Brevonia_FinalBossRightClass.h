#pragma once

// The right half "rightboss" of the last level's final boss: the left half
// mirrored. It wakes as soon as the archer is back in the arena and flies
// its circuit left, down, right and up at 25 and 17.5 (weak: 40 and 35),
// throwing aura spheres more slowly (speed 10); its saw is "rightsaw".

#include "Brevonia_FinalBossLeftClass.h"
#include "Brevonia_GameClass.h"
#include "Marrowgate_Sprite.h"

#include <cstdint>

class FinalBossRightClass : public Brevonia::GameClass<FinalBossRightClass, Marrowgate::Sprite>
{
public:
    BREVONIA_GAME_CLASS(FinalBossRightClass)
    static Machine* Build_movementSM(FinalBossRightClass& owner);
    static Machine* Build_shootingSM(FinalBossRightClass& owner);
    static constexpr Builder Machines[] = {&Build_movementSM, &Build_shootingSM};
    Machine& movementSM() { return GetMachine(0); }
    Machine& shootingSM() { return GetMachine(1); }

    // The parking point, its place in the level.
    static constexpr float ParkX = 3648.0f;
    static constexpr float ParkY = 2567.0f;
    // The states the reset forces.
    static constexpr int32_t ParkedState = 8;
    static constexpr int32_t WaitingToShootState = 2;

    void OnStart() override;
    void Update(float dt) override;

    // movementSM
    template <float X, float Y>
    void Fly(float dt)
    {
        (void)dt;
        SetVelocity(Math::Vector2D(X, Y));
    }
    void Park(float dt);
    void StayParked(float dt);
    void Unpark(float dt);
    template <Brevonia::Strength S>
    bool ReachedTop(float dt)
    {
        (void)dt;
        return Brevonia::HasStrength(hitPoints, S) && GetPositionY() >= static_cast<float>(startY);
    }
    template <Brevonia::Strength S>
    bool ReachedBottom(float dt)
    {
        (void)dt;
        return Brevonia::HasStrength(hitPoints, S) && GetPositionY() <= static_cast<float>(startY - 600);
    }
    template <Brevonia::Strength S>
    bool ReachedRight(float dt)
    {
        (void)dt;
        return Brevonia::HasStrength(hitPoints, S) && GetPositionX() >= static_cast<float>(startX);
    }
    template <Brevonia::Strength S>
    bool ReachedLeft(float dt)
    {
        (void)dt;
        return Brevonia::HasStrength(hitPoints, S) && GetPositionX() <= static_cast<float>(startX - 1000);
    }
    bool ArcherInArena(float dt);

    // shootingSM
    template <int Speed>
    void Throw(float dt)
    {
        (void)dt;
        Brevonia::ThrowAuraSphere(*this, targetX, targetY, static_cast<float>(Speed));
    }
    bool OnThreeHitPoints(float dt);

    int32_t blinkFrames = 0;
    int32_t hitPoints = Brevonia::FinalBossHitPoints;
    int32_t startX = 0;
    int32_t startY = 0;
    int32_t targetX = 0;
    int32_t targetY = 0;
};
