#pragma once

// What the platform classes share: noticing the archer on board, measuring
// where she stands on the platform and carrying her along (the moving and
// triggered platforms, all named "moveplat"), the moving platforms' start
// point and speeds, and the travelators' push.
//
// Each is a base between Brevonia::GameClass and the class itself, so that
// its conditions and actions are members the class's machines can name. Each
// declares the alias GameClass for itself, which is the name
// BREVONIA_GAME_CLASS(X) gives its direct base:
//
//   class Platform1Class : public Brevonia::MovingPlatform<Platform1Class>
//   {
//   public:
//       BREVONIA_GAME_CLASS(Platform1Class)
//       ...
//   };

#include "Brevonia_GameClass.h"
#include "Brevonia_Gameplay.h"
#include "Marrowgate_Sprite.h"

#include <cstdint>

namespace Brevonia
{
    // How a carrying step moves the archer to her place on the platform.
    enum class Carry : uint8_t
    {
        Level,            // always, with SetPosition
        DescendingSunk,   // only while the platform moves down, 1 unit lower, without a sweep
        Descending,       // only while the platform moves down, without a sweep
        OffTrigger        // unless she touches a trigger segment (user id 2), with SetPosition
    };

    // The archer's offset from the platform's position, each coordinate's
    // difference truncated toward zero; false (offsets untouched) when
    // there is no archer.
    bool MeasureArcherOffset(const Marrowgate::GameObject& platform, int32_t& offsetX, int32_t& offsetY);
    // Puts the archer at that offset from the platform unless she walks or
    // is airborne, or the variant's own condition fails; nothing when there
    // is no archer.
    void CarryArcher(const Marrowgate::GameObject& platform, int32_t offsetX, int32_t offsetY, Carry variant);
    // Adds one push of (forceX, 0) for 1/60 s to the archer's body; nothing
    // when there is no archer.
    void PushArcher(float forceX);

    // A platform that carries the archer while she stands on it.
    template <class X>
    class CarryingPlatform : public Brevonia::GameClass<X, Marrowgate::Sprite>
    {
    public:
        using Base = Brevonia::GameClass<X, Marrowgate::Sprite>;
        using GameClass = CarryingPlatform;
        using Base::Base;
        CarryingPlatform() = default;
        // The variables are not copied: OnStart gives them.
        CarryingPlatform(const CarryingPlatform& other) : Base(other) {}

        // Conditions.
        bool TouchesArcher(float) { return IsTouching(*this, "archer"); }
        bool NotTouchingArcher(float) { return !IsTouching(*this, "archer"); }
        // She touches the platform and one of its segments with user id 0
        // (the top and the two lines inside) is in a hit.
        bool ArcherOnPlatform(float)
        {
            return IsTouching(*this, "archer") && this->GetCollisionResults().IsMyLineSegmentCollided(GroundId);
        }

        // Actions.
        void MeasureArcherOffset(float) { Brevonia::MeasureArcherOffset(*this, offsetX, offsetY); }
        template <Carry Variant>
        void CarryArcher(float)
        {
            Brevonia::CarryArcher(*this, offsetX, offsetY, Variant);
        }
        // CarryArcher, then MeasureArcherOffset: the step of a platform
        // with her on board.
        template <Carry Variant>
        void Ride(float dt)
        {
            CarryArcher<Variant>(dt);
            MeasureArcherOffset(dt);
        }
        template <int VX, int VY>
        void SetSpeed(float)
        {
            this->SetVelocity(Math::Vector2D(static_cast<float>(VX), static_cast<float>(VY)));
        }

        int32_t offsetX = 0;
        int32_t offsetY = 0;
    };

    // A platform that runs its cycle on a stretch measured from where it
    // starts: its machines are "movementSM" and "archerSM", stepped in that
    // order, and both stand still while the game is paused.
    template <class X>
    class MovingPlatform : public CarryingPlatform<X>
    {
    public:
        using Base = CarryingPlatform<X>;
        using GameClass = MovingPlatform;
        using Base::Base;
        MovingPlatform() = default;
        MovingPlatform(const MovingPlatform& other) : Base(other) {}

        void OnStart() override
        {
            this->offsetX = 0;
            this->offsetY = 0;
            startX = static_cast<int32_t>(this->GetPositionX());
            startY = static_cast<int32_t>(this->GetPositionY());
        }

        void Update(float dt) override
        {
            if (PauseStop(*this))
                return;
            this->UpdateMachines(dt);
        }

        // Position conditions, each against the start point plus an offset,
        // equality included.
        template <int Offset>
        bool XAtLeast(float)
        {
            return this->GetPositionX() >= static_cast<float>(startX + Offset);
        }
        template <int Offset>
        bool XAtMost(float)
        {
            return this->GetPositionX() <= static_cast<float>(startX + Offset);
        }
        template <int Offset>
        bool YAtLeast(float)
        {
            return this->GetPositionY() >= static_cast<float>(startY + Offset);
        }
        template <int Offset>
        bool YAtMost(float)
        {
            return this->GetPositionY() <= static_cast<float>(startY + Offset);
        }

        // "archerSM": "normal" until she stands on its top, "Archer" while
        // she touches it at all, carrying her as Variant says. A watchful
        // platform measures her offset also in "normal"; one that rides on
        // boarding carries her already in the step that enters "Archer"
        // (else that step only measures before its update carries her).
        template <Carry Variant, bool Watchful, bool RideOnBoarding>
        static Marrowgate::StateMachine<X>* BuildArcherSM(X& owner)
        {
            using Callback = typename Marrowgate::StateBase<X>::Callback;
            const Callback measure = &X::MeasureArcherOffset;
            const Callback ride = &X::template Ride<Variant>;
            enum State : int32_t { Normal, Archer }; // in row order
            return BuildMachine<X>(owner, "archerSM", Normal,
                                   {
                                       {"normal", 0.0f, nullptr, Watchful ? measure : nullptr, nullptr,
                                        {{Archer, &X::ArcherOnPlatform, 0.0f}}},
                                       {"Archer", 0.0f, RideOnBoarding ? ride : measure, ride, nullptr,
                                        {{Normal, &X::NotTouchingArcher, 0.0f}}},
                                   });
        }

        int32_t startX = 0;
        int32_t startY = 0;
    };

    // A fixed walkway that pushes the archer by ForceX while she touches it
    // (machine "archerSM"); while the game is paused it does nothing at all.
    template <class X, int ForceX>
    class Travelator : public Brevonia::GameClass<X, Marrowgate::Sprite>
    {
    public:
        using Base = Brevonia::GameClass<X, Marrowgate::Sprite>;
        using GameClass = Travelator;
        using Base::Base;
        Travelator() = default;
        Travelator(const Travelator& other) : Base(other) {}

        void Update(float dt) override
        {
            if (PauseSkip())
                return;
            this->UpdateMachines(dt);
        }

        bool TouchesArcher(float) { return IsTouching(*this, "archer"); }
        bool NotTouchingArcher(float) { return !IsTouching(*this, "archer"); }
        void PushArcher(float) { Brevonia::PushArcher(static_cast<float>(ForceX)); }

        // "archerSM": "normal" until she touches it, "Archer", pushing her
        // every frame, until she has not touched it for holdOff seconds.
        static Marrowgate::StateMachine<X>* BuildArcherSM(X& owner, float holdOff)
        {
            enum State : int32_t { Normal, Archer }; // in row order
            return BuildMachine<X>(owner, "archerSM", Normal,
                                   {
                                       {"normal", 0.0f, nullptr, nullptr, nullptr, {{Archer, &X::TouchesArcher, 0.0f}}},
                                       {"Archer", 0.0f, &X::PushArcher, &X::PushArcher, nullptr,
                                        {{Normal, &X::NotTouchingArcher, holdOff}}},
                                   });
        }
    };
}
