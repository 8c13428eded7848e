/*
 * Gives ground enemies their shared start and hit handling, and runs the slow enemy's frame: pause
 * test, machines, then hits.
 */
#include "Brevonia_Enemy1Class.h"

#include "Brevonia_Gameplay.h"
#include "Brevonia_GoldClass.h"

BREVONIA_REGISTER_CLASS(Enemy1Class)

namespace Brevonia
{
    void GroundEnemy::StartWalking()
    {
        lives = 2;
        startX = static_cast<int32_t>(GetPositionX());
        startY = static_cast<int32_t>(GetPositionY());
    }

    void GroundEnemy::TakeHits()
    {
        if (IsTouching(*this, "arrow")) {
            // The position is read before Explode is given the enemy, so the coin appears where
            // the enemy stood.
            const float x = GetPositionX();
            const float y = GetPositionY();
            Explode(*this, "enemydestroy");
            Spawn<GoldClass>("gold", x, y);
        }
        HurtArcherOnTouch(*this);
    }
}

void Enemy1Class::OnStart()
{
    StartWalking();
}

void Enemy1Class::Update(float dt)
{
    if (Brevonia::PauseStop(*this))
        return;
    UpdateMachines(dt);
    TakeHits();
}
