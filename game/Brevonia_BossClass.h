#pragma once

// The boss "boss" of "level0". It waits at x 6950 until the archer enters
// its arena (x above 5800, y below 450), then walks toward her side, stops,
// shoots a fireball at her and starts over; it waits again when she leaves.
// Ten arrow hits kill it, each followed by 30 frames of blinking in which
// arrows do nothing. It stays between x 5971 and 7019. Its death shows the
// level's exit (MyGame::bossDefeated) and leaves a red herb and a chunk of
// gold. Also the rules both bosses share.

#include "Brevonia_GameClass.h"
#include "Marrowgate_Sprite.h"

#include <cstdint>

namespace Brevonia
{
    // A boss's hit points when it starts.
    constexpr int32_t BossHitPoints = 10;

    // The hits a boss takes, in this order: touching the archer hurts her;
    // an arrow costs a hit point and starts the blinking, unless the boss
    // is blinking already; then the blink rule on blinkFrames.
    void TakeGuardedHits(Marrowgate::GameObject& boss, int32_t& hitPoints, int32_t& blinkFrames);
    // Records the archer's x, truncated, in archerX; whether she stands left
    // (or right) of the boss. False without her.
    bool IsArcherLeftOf(const Marrowgate::GameObject& boss, int32_t& archerX);
    bool IsArcherRightOf(const Marrowgate::GameObject& boss, int32_t& archerX);
    // The run is lost: fewer than 0 lives.
    bool IsGameLost();
    // The boss stops and faces the archer's side (flipped toward the left)
    // and shoots a clone of "fireball" from 50 below its centre at speed 30
    // toward her, with the fireball sound when she is within 1200 across.
    // Records her x in archerX; nothing without her.
    void ShootFireballAtArcher(Marrowgate::Sprite& boss, int32_t& archerX);
}

class BossClass : public Brevonia::GameClass<BossClass, Marrowgate::Sprite>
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
    void Stop(float dt);
    void WalkLeft(float dt);
    void WalkRight(float dt);
    void Shoot(float dt);
    bool ArenaEntered(float dt);
    bool ArenaLeft(float dt);
    bool ArcherLeft(float dt);
    bool ArcherRight(float dt);
    bool GameLost(float dt);
    bool GameOn(float dt);

    int32_t archerX = 0;
    // Restored by "level0" when the archer dies.
    int32_t hitPoints = Brevonia::BossHitPoints;
    int32_t blinkFrames = 0;
};
