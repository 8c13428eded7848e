#pragma once

// The left half "leftboss" of the last level's final boss. It waits hidden
// and parked, with its saw "leftsaw", until the archer is back in the arena
// (x at most 3100, y at least 2030), at least 2 s; then it flies a 1000 by
// 600 circuit from its start, right, down, left and up, at 40 and 35, and
// throws an aura sphere at her every 2 s. At 3 hit points or fewer it takes
// the fast circuit (50 and 70) for good. Whenever she stands at x 5700 or
// more and y 2100 or more it goes back to its parking point, hidden and
// healed. Eight hits kill it; its saw goes with it and
// MyGame::finalBossKills counts it. Also the body both halves share.

#include "Brevonia_GameClass.h"
#include "Brevonia_Gameplay.h"
#include "Brevonia_LeftsawClass.h"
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
    // shows both and starts the saw sound again. A missing saw (null) is
    // left out.
    void ParkHalf(Marrowgate::Sprite& half, Marrowgate::Sprite* saw, int32_t& blinkFrames);
    void KeepHalfParked(Marrowgate::Sprite& half, Marrowgate::Sprite* saw, int32_t& hitPoints, int32_t& blinkFrames);
    void UnparkHalf(Marrowgate::Sprite& half, Marrowgate::Sprite* saw);

    // Records the archer's position, truncated, as the target and throws a
    // clone of "aurasphere" from the half toward it at speed; nothing
    // without her.
    void ThrowAuraSphere(const Marrowgate::GameObject& half, int32_t& targetX, int32_t& targetY, float speed);

    // A half's death: counted in MyGame::finalBossKills, its saw (if any)
    // destroyed, a burst, "bossdestroy".
    void KillFinalBossHalf(Marrowgate::GameObject& half, Marrowgate::Sprite* saw);

    // A half of the final boss: the sprite, its variables, and its frame,
    // actions and conditions. X, the half's class, gives its saw's name,
    // its parking point and its machines' states of the reset.
    template <class X>
    class FinalBossHalf : public Marrowgate::Sprite
    {
    public:
        using Marrowgate::Sprite::Sprite;
        FinalBossHalf() = default;
        // A copy starts from the defaults, which its start hook gives.
        FinalBossHalf(const FinalBossHalf& other) : Marrowgate::Sprite(other) {}

        // movementSM: one side of the circuit at velocity (VX, VY) / Divisor,
        // set on entry and every frame. Whole numbers: clang 14 takes no
        // floating-point template argument.
        template <int32_t VX, int32_t VY, int32_t Divisor = 1>
        void Fly(float dt)
        {
            (void)dt;
            const auto divisor = static_cast<float>(Divisor);
            SetVelocity(Math::Vector2D(static_cast<float>(VX) / divisor, static_cast<float>(VY) / divisor));
        }
        // A corner of the circuit, for a half of strength S: x or y against
        // the start point moved by Offset.
        template <Strength S, int32_t Offset>
        bool XAtMost(float dt)
        {
            (void)dt;
            return HasStrength(hitPoints, S) && GetPositionX() <= static_cast<float>(startX + Offset);
        }
        template <Strength S, int32_t Offset>
        bool XAtLeast(float dt)
        {
            (void)dt;
            return HasStrength(hitPoints, S) && GetPositionX() >= static_cast<float>(startX + Offset);
        }
        template <Strength S, int32_t Offset>
        bool XAbove(float dt)
        {
            (void)dt;
            return HasStrength(hitPoints, S) && GetPositionX() > static_cast<float>(startX + Offset);
        }
        template <Strength S, int32_t Offset>
        bool YAtMost(float dt)
        {
            (void)dt;
            return HasStrength(hitPoints, S) && GetPositionY() <= static_cast<float>(startY + Offset);
        }
        template <Strength S, int32_t Offset>
        bool YAtLeast(float dt)
        {
            (void)dt;
            return HasStrength(hitPoints, S) && GetPositionY() >= static_cast<float>(startY + Offset);
        }
        void Park(float dt)
        {
            (void)dt;
            ParkHalf(*this, FindSaw(), blinkFrames);
        }
        void StayParked(float dt)
        {
            (void)dt;
            KeepHalfParked(*this, FindSaw(), hitPoints, blinkFrames);
        }
        void Unpark(float dt)
        {
            (void)dt;
            UnparkHalf(*this, FindSaw());
        }
        bool ArcherInArena(float dt)
        {
            (void)dt;
            return IsArcherInArena();
        }

        // shootingSM
        template <int Speed>
        void Throw(float dt)
        {
            (void)dt;
            ThrowAuraSphere(*this, targetX, targetY, static_cast<float>(Speed));
        }
        bool OnThreeHitPoints(float dt)
        {
            (void)dt;
            return hitPoints == 3;
        }

        int32_t blinkFrames = 0;
        int32_t hitPoints = FinalBossHitPoints;
        int32_t startX = 0;
        int32_t startY = 0;
        int32_t targetX = 0;
        int32_t targetY = 0;

    protected:
        // The half's saw, of its class X::Saw, named X::SawName; or null.
        static Marrowgate::Sprite* FindSaw() { return Find<typename X::Saw>(X::SawName); }

        void StartHalf()
        {
            hitPoints = FinalBossHitPoints;
            blinkFrames = 0;
            startX = static_cast<int32_t>(GetPositionX());
            startY = static_cast<int32_t>(GetPositionY());
            targetX = 0;
            targetY = 0;
        }

        // The frame: hits, the machines, the death at 0 hit points, and the
        // reset while the archer stands where she respawns (also in the
        // frame of death).
        void UpdateHalf(float dt)
        {
            X& self = static_cast<X&>(*this);
            if (PauseStop(self))
                return;
            TakeHits(self, hitPoints, blinkFrames);
            self.movementSM().Update(dt);
            self.shootingSM().Update(dt);
            if (hitPoints <= 0)
                KillFinalBossHalf(self, FindSaw());
            if (!IsArcherAtReset())
                return;
            self.movementSM().ForceState(X::ParkedState);
            self.shootingSM().ForceState(X::WaitingToShootState);
            MoveWithoutSweep(self, X::ParkX, X::ParkY);
            SetVelocity(Math::Vector2D(0.0f, 0.0f));
        }
    };
}

class FinalBossLeftClass : public Brevonia::GameClass<FinalBossLeftClass, Brevonia::FinalBossHalf<FinalBossLeftClass>>
{
public:
    BREVONIA_GAME_CLASS(FinalBossLeftClass)
    static Machine* Build_movementSM(FinalBossLeftClass& owner);
    static Machine* Build_shootingSM(FinalBossLeftClass& owner);
    static constexpr Builder Machines[] = {&Build_movementSM, &Build_shootingSM};
    Machine& movementSM() { return GetMachine(0); }
    Machine& shootingSM() { return GetMachine(1); }

    using Saw = LeftsawClass;
    static constexpr const char* SawName = "leftsaw";
    // The parking point, its place in the level.
    static constexpr float ParkX = 2546.0f;
    static constexpr float ParkY = 2567.0f;
    // The states the reset forces.
    static constexpr int32_t ParkedState = 8;
    static constexpr int32_t WaitingToShootState = 2;

    void OnStart() override { StartHalf(); }
    void Update(float dt) override { UpdateHalf(dt); }
};
