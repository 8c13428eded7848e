#include "Brevonia_Enemy1Class.h"

#include "Brevonia_Gameplay.h"

BREVONIA_REGISTER_CLASS(Enemy1Class)

namespace Brevonia
{
    void StartGroundEnemy(const Marrowgate::GameObject& enemy, int32_t& startX, int32_t& startY, int32_t& lives)
    {
        lives = 2;
        startX = static_cast<int32_t>(enemy.GetPositionX());
        startY = static_cast<int32_t>(enemy.GetPositionY());
    }

    void WalkGroundEnemy(Marrowgate::Sprite& enemy, float speed, bool flip)
    {
        enemy.SetVelocity(Math::Vector2D(speed, 0.0f));
        enemy.SetFlipHorizontal(flip);
    }

    void HitGroundEnemy(Marrowgate::Sprite& enemy)
    {
        if (IsTouching(enemy, "arrow")) {
            const float x = enemy.GetPositionX();
            const float y = enemy.GetPositionY();
            Explode(enemy, "enemydestroy");
            SpawnSprite("gold", x, y);
        }
        HurtArcherOnTouch(enemy);
    }
}

void Enemy1Class::OnStart()
{
    Brevonia::StartGroundEnemy(*this, startX, startY, lives);
}

void Enemy1Class::Update(float dt)
{
    if (Brevonia::PauseStop(*this))
        return;
    UpdateMachines(dt);
    Brevonia::HitGroundEnemy(*this);
}

void Enemy1Class::WalkLeft(float dt)
{
    (void)dt;
    Brevonia::WalkGroundEnemy(*this, -2.0f, false);
}

void Enemy1Class::WalkRight(float dt)
{
    (void)dt;
    Brevonia::WalkGroundEnemy(*this, 2.0f, true);
}

bool Enemy1Class::IsLeftOfStart(float dt)
{
    (void)dt;
    return GetPositionX() < static_cast<float>(startX);
}
