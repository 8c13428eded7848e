#include "Brevonia_copy1BossClass.h"

#include "Brevonia_ArcherClass.h"
#include "Brevonia_Gameplay.h"

BREVONIA_REGISTER_CLASS(copy1BossClass)

void copy1BossClass::OnStart()
{
    hitPoints = Brevonia::BossHitPoints;
    blinkFrames = 0;
}

void copy1BossClass::Update(float dt)
{
    if (Brevonia::PauseStop(*this))
        return;
    UpdateMachines(dt);
    Brevonia::TakeGuardedHits(*this, hitPoints, blinkFrames);
    if (GetPositionX() <= 950.0f)
        SetPositionX(950.0f);
    if (GetPositionX() >= 6530.0f)
        SetPositionX(6530.0f);
    if (hitPoints > 0)
        return;
    Brevonia::SpawnSprite("goldchunk", GetPositionX(), GetPositionY());
    Brevonia::Explode(*this, nullptr);
}

void copy1BossClass::Stop(float dt)
{
    (void)dt;
    SetVelocity(Math::Vector2D(0.0f, 0.0f));
}

void copy1BossClass::WalkLeft(float dt)
{
    (void)dt;
    SetVelocity(Math::Vector2D(-6.0f, 0.0f));
    SetFlipHorizontal(false);
}

void copy1BossClass::WalkRight(float dt)
{
    (void)dt;
    SetVelocity(Math::Vector2D(6.0f, 0.0f));
    SetFlipHorizontal(true);
}

void copy1BossClass::Shoot(float dt)
{
    (void)dt;
    Brevonia::ShootFireballAtArcher(*this, archerX);
}

bool copy1BossClass::ArenaEntered(float dt)
{
    (void)dt;
    const ArcherClass* archer = Brevonia::Find<ArcherClass>("archer");
    return archer != nullptr && archer->GetPositionX() > 1420.0f && archer->GetPositionY() > 1164.0f;
}

bool copy1BossClass::ArenaLeft(float dt)
{
    (void)dt;
    const ArcherClass* archer = Brevonia::Find<ArcherClass>("archer");
    return archer != nullptr && archer->GetPositionX() < 1440.0f && archer->GetPositionY() < 1100.0f;
}

bool copy1BossClass::ArcherLeft(float dt)
{
    (void)dt;
    return Brevonia::IsArcherLeftOf(*this, archerX);
}

bool copy1BossClass::ArcherRight(float dt)
{
    (void)dt;
    return Brevonia::IsArcherRightOf(*this, archerX);
}

bool copy1BossClass::GameLost(float dt)
{
    (void)dt;
    return Brevonia::IsGameLost();
}

bool copy1BossClass::GameOn(float dt)
{
    (void)dt;
    return !Brevonia::IsGameLost();
}
