#pragma once

// The left half "leftboss" of the last level's final boss. It waits hidden
// and parked, with its saw "leftsaw", until the archer is back in the arena
// (x at most 3100, y at least 2030), at least 2 s; then it flies a 1000 by
// 600 circuit from its start, right, down, left and up, at 40 and 35, and
// throws an aura sphere at her every 2 s. At 3 hit points or fewer it takes
// the fast circuit (50 and 70) for good. Whenever she stands at x 5700 or
// more and y 2100 or more it goes back to its parking point, hidden and
// healed. Eight hits kill it; its saw goes with it and
// MyGame::finalBossKills counts it. Also the rules both halves share.

#include "Brevonia_GameClass.h"
#include "Marrowgate_Sprite.h"

#include <cstdint>

namespace Brevonia
{
    // A half's hit points when it starts, and all the while it is parked.
    constexpr int32_t FinalBossHitPoints = 8;

    // Which halves a circuit transition is for: any, strong (more than 3
    // hit points) or weak (3 or fewer).
    enum class Strength
    {
        Any,
        Strong,
        Weak
    };
    bool HasStrength(int32_t hitPoints, Strength strength);

    // The archer is back in the arena: x at most 3100, y at least 2030.
    bool IsArcherInArena();
    // The archer stands where both halves reset: x at least 5700, y at
    // least 2100.
    bool IsArcherAtReset();

    // The parked state: still, not blinking, hidden with its saw, the saw
    // sound kept playing; while parked also healed every frame; leaving it
    // shows both and starts the saw sound again.
    void ParkHalf(Marrowgate::Sprite& half, const char* sawName, int32_t& blinkFrames);
    void KeepHalfParked(Marrowgate::Sprite& half, const char* sawName, int32_t& hitPoints, int32_t& blinkFrames);
    void UnparkHalf(Marrowgate::Sprite& half, const char* sawName);

    // Records the archer's position, truncated, as the target and throws a
    // clone of "aurasphere" from the half toward it at speed; nothing
    // without her.
    void ThrowAuraSphere(const Marrowgate::GameObject& half, int32_t& targetX, int32_t& targetY, float speed);

    // A half's death: counted in MyGame::finalBossKills, its saw destroyed,
    // a burst, "bossdestroy".
    void KillFinalBossHalf(Marrowgate::GameObject& half, const char* sawName);
}

class FinalBossLeftClass : public Brevonia::GameClass<FinalBossLeftClass, Marrowgate::Sprite>
{
public:
    BREVONIA_GAME_CLASS(FinalBossLeftClass)
    static Machine* Build_movementSM(FinalBossLeftClass& owner);
    static Machine* Build_shootingSM(FinalBossLeftClass& owner);
    static constexpr Builder Machines[] = {&Build_movementSM, &Build_shootingSM};
    Machine& movementSM() { return GetMachine(0); }
    Machine& shootingSM() { return GetMachine(1); }

    // The parking point, its place in the level.
    static constexpr float ParkX = 2546.0f;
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
    bool ReachedLeft(float dt)
    {
        (void)dt;
        return Brevonia::HasStrength(hitPoints, S) && GetPositionX() <= static_cast<float>(startX);
    }
    template <Brevonia::Strength S>
    bool PassedRight(float dt)
    {
        (void)dt;
        return Brevonia::HasStrength(hitPoints, S) && GetPositionX() > static_cast<float>(startX + 1000);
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
