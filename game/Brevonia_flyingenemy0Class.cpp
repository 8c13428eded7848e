/*
 * Keeps the whole-number positions that steer the swooping enemies: the machine's actions record
 * the enemy and the archer, and its conditions compare those records rather than live positions.
 * flyingenemy0Class adds the flight home and a dive at a fixed target.
 */
#include "Brevonia_flyingenemy0Class.h"

#include "Brevonia_ArcherClass.h"
#include "Brevonia_GoldClass.h"

BREVONIA_REGISTER_CLASS(flyingenemy0Class)

namespace Brevonia
{
    namespace
    {
        // Each coordinate of a lies within range of b's (inclusive).
        bool IsNear(int32_t ax, int32_t ay, int32_t bx, int32_t by, int32_t range)
        {
            // With range 5 and b at 100, a passes from 95 to 105 on that axis; both axes must
            // pass.
            return ax - bx >= -range && ax - bx <= range && ay - by >= -range && ay - by <= range;
        }
    }

    void SwoopingEnemy::Hover(float dt)
    {
        (void)dt;
        SetVelocity(Math::Vector2D(0.0f, 0.0f));
    }

    void SwoopingEnemy::RecordPosition(float dt)
    {
        (void)dt;
        // The cast drops the fraction toward zero: 12.9 gives 12 and -12.9 gives -12.
        currentX = static_cast<int32_t>(GetPositionX());
        currentY = static_cast<int32_t>(GetPositionY());
    }

    void SwoopingEnemy::RecordArcher(float dt)
    {
        (void)dt;
        if (const ArcherClass* archer = Find<ArcherClass>("archer")) {
            targetX = static_cast<int32_t>(archer->GetPositionX());
            targetY = static_cast<int32_t>(archer->GetPositionY());
        }
    }

    bool SwoopingEnemy::SeesArcher(float dt)
    {
        (void)dt;
        const int32_t across = currentX - targetX;
        const int32_t upDown = currentY - targetY;
        // The bounds are exclusive: 499 across passes, 500 does not.
        return across > -500 && across < 500 && upDown > -400 && upDown < 400;
    }

    void SwoopingEnemy::StartSwooping(int32_t startHitPoints)
    {
        hitPoints = startHitPoints;
        blinkFrames = 0;
        // Must precede the home lines, which copy the position recorded here.
        RecordPosition(0.0f);
        homeX = currentX;
        homeY = currentY;
        freeze.pauseLatched = false;
    }

    void SwoopingEnemy::TakeHits(int32_t* progressFlag)
    {
        Brevonia::TakeHits(*this, hitPoints, blinkFrames);
        if (hitPoints > 0)
            return;
        if (progressFlag != nullptr)
            *progressFlag = 1;
        // Taken before Explode, because the coin is spawned after it.
        const float x = GetPositionX();
        const float y = GetPositionY();
        Explode(*this, "enemydestroy");
        Spawn<GoldClass>("gold", x, y);
    }
}

void flyingenemy0Class::OnStart()
{
    StartSwooping(3);
}

void flyingenemy0Class::Update(float dt)
{
    if (Brevonia::PauseFreeze(*this, freeze))
        return;
    // Null: this enemy's death sets no progress flag.
    TakeHits(nullptr);
    UpdateMachines(dt);
}

void flyingenemy0Class::FlyHome(float dt)
{
    (void)dt;
    SetVelocity(Brevonia::VelocityToward(*this, static_cast<float>(homeX), static_cast<float>(homeY), 20.0f));
}

// Toward where she is as it sets off.
void flyingenemy0Class::Swoop(float dt)
{
    // Refreshes the target on setting off; ReachedTarget then tests against this same point, even
    // if she moves on.
    RecordArcher(dt);
    SetVelocity(Brevonia::VelocityToward(*this, static_cast<float>(targetX), static_cast<float>(targetY), 20.0f));
}

bool flyingenemy0Class::IsHome(float dt)
{
    (void)dt;
    return Brevonia::IsNear(currentX, currentY, homeX, homeY, 5);
}

bool flyingenemy0Class::ReachedTarget(float dt)
{
    (void)dt;
    // Wider than the 5 allowed at home; the dive ends within 10 on both axes.
    return Brevonia::IsNear(currentX, currentY, targetX, targetY, 10);
}
