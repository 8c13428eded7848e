#include "Brevonia_Enemy2Class.h"

#include "Brevonia_Enemy1Class.h"
#include "Brevonia_Gameplay.h"

BREVONIA_REGISTER_CLASS(Enemy2Class)

void Enemy2Class::OnStart()
{
    Brevonia::StartGroundEnemy(*this, startX, startY, lives);
}

void Enemy2Class::Update(float dt)
{
    if (Brevonia::PauseStop(*this))
        return;
    UpdateMachines(dt);
    Brevonia::HitGroundEnemy(*this);
}

void Enemy2Class::WalkLeft(float dt)
{
    (void)dt;
    Brevonia::WalkGroundEnemy(*this, -7.0f, false);
}

void Enemy2Class::WalkRight(float dt)
{
    (void)dt;
    Brevonia::WalkGroundEnemy(*this, 7.0f, true);
}

bool Enemy2Class::IsLeftOfStart(float dt)
{
    (void)dt;
    return GetPositionX() < static_cast<float>(startX);
}

bool Enemy2Class::IsPastPatrolEnd(float dt)
{
    (void)dt;
    return GetPositionX() > static_cast<float>(startX + 70);
}
