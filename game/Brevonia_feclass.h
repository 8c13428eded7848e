#pragma once

// The flying enemy "flyingenemyb" of the first level: it bobs on the spot
// (2 s down, 2 s up at speed 10) and shoots a fireball to the left when it
// starts and every 2 s after. Four arrow hits kill it, which opens the way
// on (MyGame::flyingEnemyBDefeated). Also the body and the machines it
// shares with the other bobbing enemy.

#include "Brevonia_GameClass.h"
#include "Marrowgate_Sprite.h"

#include <cstdint>

namespace Brevonia
{
    // A bobbing enemy: the sprite, its variables and the actions of its
    // movement machine.
    class BobbingEnemy : public Marrowgate::Sprite
    {
    public:
        using Marrowgate::Sprite::Sprite;
        BobbingEnemy() = default;
        // A copy starts from the defaults, which its start hook gives.
        BobbingEnemy(const BobbingEnemy& other) : Marrowgate::Sprite(other) {}

        // movementSM: still, down or up at speed 10.
        void Hover(float dt);
        void Sink(float dt);
        void Rise(float dt);

        int32_t blinkFrames = 0;
        // Restored by the first level when the archer dies.
        int32_t hitPoints = 4;

    protected:
        // Four hit points, no blinking.
        void StartBobbing();
        // A clone of "fireball" where the enemy is, flying left at speed 40.
        void ShootLeft();
        // At 0 hit points it dies: the progress flag set, a burst, the sound
        // and, if it drops one, a coin.
        void DieWhenBeaten(int32_t& progressFlag, const char* soundName, bool dropsCoin);
    };

    // "movementSM" of the bobbing enemies: "IDLE" (still, one step), "SWOOP"
    // (down, 2 s), "ACCEND" (up, 2 s), then "IDLE" again.
    template <class X>
    typename X::Machine* BuildBobbingMachine(X& owner)
    {
        enum State : int32_t { Idle, Swooping, Ascending }; // in row order
        return BuildMachine<X>(owner, "movementSM", Idle,
                               {
                                   {"IDLE", 0.0f, &X::Hover, nullptr, nullptr, {{Swooping, &X::AlwaysTrue, 0.0f}}},
                                   {"SWOOP", 2.0f, &X::Sink, &X::Sink, nullptr, {{Ascending, &X::AlwaysTrue, 0.0f}}},
                                   {"ACCEND", 2.0f, &X::Rise, &X::Rise, nullptr, {{Idle, &X::AlwaysTrue, 0.0f}}},
                               });
    }

    // "shootingSM" of the bobbing enemies: "flameball" shoots on entry and
    // is entered again every 2 s.
    template <class X>
    typename X::Machine* BuildFlameballMachine(X& owner)
    {
        enum State : int32_t { Flameball }; // in row order
        return BuildMachine<X>(owner, "shootingSM", Flameball,
                               {
                                   {"flameball", 2.0f, &X::Shoot, nullptr, nullptr,
                                    {{Flameball, &X::AlwaysTrue, 0.0f}}},
                               });
    }
}

class feclass : public Brevonia::GameClass<feclass, Brevonia::BobbingEnemy>
{
public:
    BREVONIA_GAME_CLASS(feclass)
    static Machine* Build_movementSM(feclass& owner);
    static Machine* Build_shootingSM(feclass& owner);
    static constexpr Builder Machines[] = {&Build_movementSM, &Build_shootingSM};
    Machine& movementSM() { return GetMachine(0); }
    Machine& shootingSM() { return GetMachine(1); }

    void OnStart() override;
    void Update(float dt) override;

    // shootingSM
    void Shoot(float dt);
};
