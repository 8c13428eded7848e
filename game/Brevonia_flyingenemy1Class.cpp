#include "Brevonia_flyingenemy1Class.h"

#include "Brevonia_Gameplay.h"
#include "Brevonia_MyGame.h"

BREVONIA_REGISTER_CLASS(flyingenemy1Class)

void flyingenemy1Class::OnStart()
{
    hitPoints = Brevonia::BobbingEnemyHitPoints;
    blinkFrames = 0;
}

void flyingenemy1Class::Update(float dt)
{
    if (Brevonia::PauseStop(*this))
        return;
    Brevonia::TakeHits(*this, hitPoints, blinkFrames);
    UpdateMachines(dt);
    if (hitPoints > 0)
        return;
    MyGame::GetInstance()->flyingEnemy1Defeated = 1;
    Brevonia::Explode(*this, "enemydestroy");
}

void flyingenemy1Class::Hover(float dt)
{
    (void)dt;
    Brevonia::Bob(*this, 0.0f);
}

void flyingenemy1Class::Sink(float dt)
{
    (void)dt;
    Brevonia::Bob(*this, -10.0f);
}

void flyingenemy1Class::Rise(float dt)
{
    (void)dt;
    Brevonia::Bob(*this, 10.0f);
}

// The sound only when she can hear it; the shot in any case.
void flyingenemy1Class::Shoot(float dt)
{
    (void)dt;
    if (Brevonia::IsArcherWithinX(GetPositionX(), 1200.0f))
        Brevonia::PlaySoundEffect("fireball");
    Brevonia::ShootFireballLeft(*this);
}
