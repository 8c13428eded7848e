#include "Brevonia_feclass.h"

#include "Brevonia_Gameplay.h"
#include "Brevonia_MyGame.h"

BREVONIA_REGISTER_CLASS(feclass)

namespace Brevonia
{
    void Bob(Marrowgate::GameObject& enemy, float speed)
    {
        enemy.SetVelocity(Math::Vector2D(0.0f, speed));
    }

    void ShootFireballLeft(const Marrowgate::GameObject& enemy)
    {
        if (Marrowgate::Sprite* fireball = SpawnSprite("fireball", enemy.GetPositionX(), enemy.GetPositionY()))
            fireball->SetVelocity(Math::Vector2D(-40.0f, 0.0f));
    }
}

void feclass::OnStart()
{
    hitPoints = Brevonia::BobbingEnemyHitPoints;
    blinkFrames = 0;
}

void feclass::Update(float dt)
{
    if (Brevonia::PauseStop(*this))
        return;
    Brevonia::TakeHits(*this, hitPoints, blinkFrames);
    UpdateMachines(dt);
    if (hitPoints > 0)
        return;
    MyGame::GetInstance()->flyingEnemyBDefeated = 1;
    const float x = GetPositionX();
    const float y = GetPositionY();
    Brevonia::Explode(*this, "bossdestroy");
    Brevonia::SpawnSprite("gold", x, y);
}

void feclass::Hover(float dt)
{
    (void)dt;
    Brevonia::Bob(*this, 0.0f);
}

void feclass::Sink(float dt)
{
    (void)dt;
    Brevonia::Bob(*this, -10.0f);
}

void feclass::Rise(float dt)
{
    (void)dt;
    Brevonia::Bob(*this, 10.0f);
}

void feclass::Shoot(float dt)
{
    (void)dt;
    Brevonia::ShootFireballLeft(*this);
}
