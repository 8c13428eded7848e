/*
 * Runs the boss fight: the machine picks the movement through the actions and conditions here,
 * then Update settles touches, bounds and death. That order matters: the position is brought back
 * inside the arena before death is tested, so the drops of a dying boss land within bounds. A
 * pause ends Update before any of this. hitPoints and blinkFrames carry the fight from frame to
 * frame, while archerX is written anew before each comparison that reads it.
 */
#include "Brevonia_BossClass.h"

#include "Brevonia_ArcherClass.h"
#include "Brevonia_FireballClass.h"
#include "Brevonia_Gameplay.h"
#include "Brevonia_GoldchunkClass.h"
#include "Brevonia_MyGame.h"
#include "Brevonia_RedherbClass.h"

BREVONIA_REGISTER_CLASS(BossClass)

namespace Brevonia
{
    void ArenaBoss::Stop(float dt)
    {
        (void)dt;
        SetVelocity(Math::Vector2D(0.0f, 0.0f));
    }

    void ArenaBoss::Shoot(float dt)
    {
        (void)dt;
        const ArcherClass* archer = Find<ArcherClass>("archer");
        if (archer == nullptr)
            return;
        archerX = static_cast<int32_t>(archer->GetPositionX());
        const float x = GetPositionX();
        if (IsArcherWithinX(x, 1200.0f))
            PlaySoundEffect("fireball");
        const bool toTheLeft = static_cast<float>(archerX) < x;
        SetFlipHorizontal(toTheLeft);
        FireballClass* fireball = Spawn<FireballClass>("fireball", x, GetPositionY() - 50.0f);
        // Without a fireball the shot ends here, with the sound and the turn already done.
        if (fireball == nullptr)
            return;
        fireball->SetVelocity(Math::Vector2D(toTheLeft ? -30.0f : 30.0f, 0.0f));
        if (!toTheLeft)
            fireball->SetFlipHorizontal(true);
    }

    bool ArenaBoss::ArcherLeft(float dt)
    {
        (void)dt;
        const ArcherClass* archer = Find<ArcherClass>("archer");
        if (archer == nullptr)
            return false;
        archerX = static_cast<int32_t>(archer->GetPositionX());
        // Truncation can make both side tests false: with her at 6200.9 and the boss at 6200.0,
        // 6200 is neither less nor greater, so neither walk is chosen.
        return static_cast<float>(archerX) < GetPositionX();
    }

    bool ArenaBoss::ArcherRight(float dt)
    {
        (void)dt;
        const ArcherClass* archer = Find<ArcherClass>("archer");
        if (archer == nullptr)
            return false;
        archerX = static_cast<int32_t>(archer->GetPositionX());
        return static_cast<float>(archerX) > GetPositionX();
    }

    bool ArenaBoss::GameLost(float dt)
    {
        (void)dt;
        return MyGame::GetInstance()->lives < 0;
    }

    bool ArenaBoss::GameOn(float dt)
    {
        return !GameLost(dt);
    }

    void ArenaBoss::StartGuarding()
    {
        hitPoints = 10;
        blinkFrames = 0;
    }

    void ArenaBoss::TakeGuardedHits()
    {
        HurtArcherOnTouch(*this);
        // A touch takes 10 to 9 and fills the counter; until that is back at 0 more arrows cost
        // nothing, though the archer's touch above is still tested.
        if (blinkFrames <= 0 && IsTouching(*this, "arrow")) {
            hitPoints -= 1;
            blinkFrames = ArrowBlinkFrames;
        }
        Blink(*this, blinkFrames);
    }
}

void BossClass::OnStart()
{
    StartGuarding();
}

void BossClass::Update(float dt)
{
    if (Brevonia::PauseStop(*this))
        return;
    UpdateMachines(dt);
    TakeGuardedHits();
    if (GetPositionX() <= 5970.0f)
        SetPositionX(5971.0f);
    if (GetPositionX() >= 7020.0f)
        SetPositionX(7019.0f);
    if (hitPoints > 0)
        return;
    MyGame::GetInstance()->bossDefeated = 1;
    Brevonia::Spawn<RedherbClass>("redherb", GetPositionX(), GetPositionY());
    Brevonia::Spawn<GoldchunkClass>("goldchunk", GetPositionX(), GetPositionY());
    Brevonia::Explode(*this, "bossdestroy");
}

void BossClass::TakePost(float dt)
{
    (void)dt;
    SetPositionX(6950.0f);
}

bool BossClass::ArenaEntered(float dt)
{
    (void)dt;
    const ArcherClass* archer = Brevonia::Find<ArcherClass>("archer");
    return archer != nullptr && archer->GetPositionX() > 5800.0f && archer->GetPositionY() < 450.0f;
}

// Not the opposite of ArenaEntered: both tests must pass, so at x 5700, y 400 neither condition
// holds and a walking boss carries on.
bool BossClass::ArenaLeft(float dt)
{
    (void)dt;
    const ArcherClass* archer = Brevonia::Find<ArcherClass>("archer");
    return archer != nullptr && archer->GetPositionX() < 5800.0f && archer->GetPositionY() > 450.0f;
}
