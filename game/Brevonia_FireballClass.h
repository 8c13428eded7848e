#pragma once

// A fireball, shot by totems and by fire-shooting enemies and bosses as a
// copy of the level's "fireball". It flies as its shooter sent it and
// freezes while the game is paused; touching the archer it bursts
// ("fireballdestroy"), costs her a hit point unless she is invulnerable,
// and is gone. Arrows do not stop it.

#include "Brevonia_GameClass.h"
#include "Brevonia_Gameplay.h"
#include "Marrowgate_Sprite.h"

#include <cstdint>

namespace Brevonia
{
    // The game-class base of a fireball or an aura sphere (X), with the
    // flight both share. "destroySM" removes a projectile that has kept more
    // than DriftLimit units of horizontal distance from its firing point for
    // DriftTime seconds without a break; one that stops or turns back within
    // the limit lives on.
    template <class X>
    class Projectile : public Brevonia::GameClass<X, Marrowgate::Sprite>
    {
    public:
        using Base = Brevonia::GameClass<X, Marrowgate::Sprite>;
        // The class form (BREVONIA_GAME_CLASS) constructs its direct base
        // under this name.
        using GameClass = Projectile;

        using Base::Base;
        Projectile() = default;
        Projectile(const Projectile& other) : Base(other) {}

        static constexpr int32_t DriftLimit = 150;
        static constexpr float DriftTime = 2.0f;

        static Marrowgate::StateMachine<X>* BuildDestroySM(X& owner)
        {
            enum State : int32_t { Initial, Destroying }; // in row order
            return BuildMachine<X>(
                owner, "destroySM", Initial,
                {
                    {"Initial", 0.0f, nullptr, &X::StorePosition, nullptr,
                     {{Destroying, &X::IsFarFromStart, DriftTime}}},
                    {"Destroy", 0.0f, &X::DestroySelf, nullptr, nullptr, {{Initial, &X::AlwaysTrue, 0.0f}}},
                });
        }

        // OnStart: the firing point (the shooter has placed the copy), in
        // whole units, and no pause latched.
        void StartFlight()
        {
            startX = static_cast<int32_t>(this->GetPositionX());
            startY = static_cast<int32_t>(this->GetPositionY());
            // The first check of the drift compares the firing point with
            // itself, not with a position never stored.
            currentX = startX;
            currentY = startY;
            pause = FreezeState{};
        }

        // The freeze form of the pause: true while Update must stop here.
        bool Frozen() { return PauseFreeze(*this, pause); }

        // Touching the archer: the burst, her hit (unless she is
        // invulnerable), and the projectile is gone either way.
        template <class Burst>
        void StrikeArcher(const char* burst)
        {
            if (!IsTouching(*this, "archer"))
                return;
            SpawnEffect<Burst>(burst, this->GetPositionX(), this->GetPositionY());
            HurtArcher();
            this->Destroy();
        }

        // "destroySM": the drift is checked against the position stored in
        // the frame before.
        void StorePosition(float dt)
        {
            (void)dt;
            currentX = static_cast<int32_t>(this->GetPositionX());
            currentY = static_cast<int32_t>(this->GetPositionY());
        }

        bool IsFarFromStart(float dt)
        {
            (void)dt;
            return currentX - startX < -DriftLimit || currentX - startX > DriftLimit;
        }

        void DestroySelf(float dt)
        {
            (void)dt;
            this->Destroy();
        }

        int32_t startX = 0;
        int32_t startY = 0;
        int32_t currentX = 0;
        int32_t currentY = 0;
        // pauseLatched, savedVelocityX, savedVelocityY.
        FreezeState pause;
    };
}

class FireballClass : public Brevonia::Projectile<FireballClass>
{
public:
    BREVONIA_GAME_CLASS(FireballClass)
    static Machine* Build_destroySM(FireballClass& owner);
    static constexpr Builder Machines[] = {&Build_destroySM};
    Machine& destroySM() { return GetMachine(0); }

    void OnStart() override;
    void Update(float dt) override;
};
