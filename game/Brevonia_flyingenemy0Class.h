#pragma once

// The flying enemy that swoops: it hovers at least 3 s, then dives at speed
// 20 toward where the archer was once she is within 500 across and 400 up
// or down, and flies back home at the same speed. Three arrow hits kill it.
// Also the rules the swooping enemies share.

#include "Brevonia_GameClass.h"
#include "Brevonia_Gameplay.h"
#include "Marrowgate_Sprite.h"

#include <cstdint>

namespace Brevonia
{
    // The object's position, truncated toward zero.
    void RecordPosition(const Marrowgate::GameObject& object, int32_t& x, int32_t& y);
    // The archer's position, truncated toward zero; nothing without her.
    void RecordArcherPosition(int32_t& x, int32_t& y);
    // A recorded archer position (target) lies less than 500 across and less
    // than 400 up or down from a recorded enemy position (current).
    bool IsInSwoopWindow(int32_t currentX, int32_t currentY, int32_t targetX, int32_t targetY);
    // Each coordinate of a lies within range of b's (inclusive).
    bool IsNear(int32_t ax, int32_t ay, int32_t bx, int32_t by, int32_t range);
    // A swooping enemy's death: a burst, "enemydestroy" and a coin left
    // where it was.
    void KillSwoopingEnemy(Marrowgate::GameObject& enemy);
}

class flyingenemy0Class : public Brevonia::GameClass<flyingenemy0Class, Marrowgate::Sprite>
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
    void Hover(float dt);
    void Swoop(float dt);
    void RecordPosition(float dt);
    void RecordArcher(float dt);
    bool IsHome(float dt);
    bool SeesArcher(float dt);
    bool ReachedTarget(float dt);

    int32_t blinkFrames = 0;
    int32_t hitPoints = 3;
    int32_t targetX = 0;
    int32_t targetY = 0;
    int32_t currentX = 0;
    int32_t currentY = 0;
    int32_t homeX = 0;
    int32_t homeY = 0;
    Brevonia::FreezeState freeze;
};
