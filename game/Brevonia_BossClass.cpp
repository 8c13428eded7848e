#include "Brevonia_BossClass.h"

#include "Brevonia_ArcherClass.h"
#include "Brevonia_Gameplay.h"
#include "Brevonia_MyGame.h"

BREVONIA_REGISTER_CLASS(BossClass)

namespace Brevonia
{
    void TakeGuardedHits(Marrowgate::GameObject& boss, int32_t& hitPoints, int32_t& blinkFrames)
    {
        HurtArcherOnTouch(boss);
        if (blinkFrames <= 0 && IsTouching(boss, "arrow")) {
            hitPoints -= 1;
            blinkFrames = ArrowBlinkFrames;
        }
        Blink(boss, blinkFrames);
    }

    bool IsArcherLeftOf(const Marrowgate::GameObject& boss, int32_t& archerX)
    {
        const ArcherClass* archer = Find<ArcherClass>("archer");
        if (archer == nullptr)
            return false;
        archerX = static_cast<int32_t>(archer->GetPositionX());
        return static_cast<float>(archerX) < boss.GetPositionX();
    }

    bool IsArcherRightOf(const Marrowgate::GameObject& boss, int32_t& archerX)
    {
        const ArcherClass* archer = Find<ArcherClass>("archer");
        if (archer == nullptr)
            return false;
        archerX = static_cast<int32_t>(archer->GetPositionX());
        return static_cast<float>(archerX) > boss.GetPositionX();
    }

    bool IsGameLost()
    {
        return MyGame::GetInstance()->lives < 0;
    }

    void ShootFireballAtArcher(Marrowgate::Sprite& boss, int32_t& archerX)
    {
        const ArcherClass* archer = Find<ArcherClass>("archer");
        if (archer == nullptr)
            return;
        archerX = static_cast<int32_t>(archer->GetPositionX());
        const float x = boss.GetPositionX();
        if (IsArcherWithinX(x, 1200.0f))
            PlaySoundEffect("fireball");
        const bool toTheLeft = static_cast<float>(archerX) < x;
        boss.SetFlipHorizontal(toTheLeft);
        Marrowgate::Sprite* fireball = SpawnSprite("fireball", x, boss.GetPositionY() - 50.0f);
        if (fireball == nullptr)
            return;
        fireball->SetVelocity(Math::Vector2D(toTheLeft ? -30.0f : 30.0f, 0.0f));
        if (!toTheLeft)
            fireball->SetFlipHorizontal(true);
    }
}

void BossClass::OnStart()
{
    hitPoints = Brevonia::BossHitPoints;
    blinkFrames = 0;
}

void BossClass::Update(float dt)
{
    if (Brevonia::PauseStop(*this))
        return;
    UpdateMachines(dt);
    Brevonia::TakeGuardedHits(*this, hitPoints, blinkFrames);
    if (GetPositionX() <= 5970.0f)
        SetPositionX(5971.0f);
    if (GetPositionX() >= 7020.0f)
        SetPositionX(7019.0f);
    if (hitPoints > 0)
        return;
    MyGame::GetInstance()->bossDefeated = 1;
    Brevonia::SpawnSprite("redherb", GetPositionX(), GetPositionY());
    Brevonia::SpawnSprite("goldchunk", GetPositionX(), GetPositionY());
    Brevonia::Explode(*this, "bossdestroy");
}

void BossClass::TakePost(float dt)
{
    (void)dt;
    SetPositionX(6950.0f);
}

void BossClass::Stop(float dt)
{
    (void)dt;
    SetVelocity(Math::Vector2D(0.0f, 0.0f));
}

void BossClass::WalkLeft(float dt)
{
    (void)dt;
    SetVelocity(Math::Vector2D(-16.0f, 0.0f));
    SetFlipHorizontal(false);
}

void BossClass::WalkRight(float dt)
{
    (void)dt;
    SetVelocity(Math::Vector2D(16.0f, 0.0f));
    SetFlipHorizontal(true);
}

void BossClass::Shoot(float dt)
{
    (void)dt;
    Brevonia::ShootFireballAtArcher(*this, archerX);
}

bool BossClass::ArenaEntered(float dt)
{
    (void)dt;
    const ArcherClass* archer = Brevonia::Find<ArcherClass>("archer");
    return archer != nullptr && archer->GetPositionX() > 5800.0f && archer->GetPositionY() < 450.0f;
}

bool BossClass::ArenaLeft(float dt)
{
    (void)dt;
    const ArcherClass* archer = Brevonia::Find<ArcherClass>("archer");
    return archer != nullptr && archer->GetPositionX() < 5800.0f && archer->GetPositionY() > 450.0f;
}

bool BossClass::ArcherLeft(float dt)
{
    (void)dt;
    return Brevonia::IsArcherLeftOf(*this, archerX);
}

bool BossClass::ArcherRight(float dt)
{
    (void)dt;
    return Brevonia::IsArcherRightOf(*this, archerX);
}

bool BossClass::GameLost(float dt)
{
    (void)dt;
    return Brevonia::IsGameLost();
}

bool BossClass::GameOn(float dt)
{
    (void)dt;
    return !Brevonia::IsGameLost();
}
