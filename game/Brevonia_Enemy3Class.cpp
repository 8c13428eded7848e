#include "Brevonia_Enemy3Class.h"

#include "Brevonia_Enemy1Class.h"
#include "Brevonia_Gameplay.h"

BREVONIA_REGISTER_CLASS(Enemy3Class)

void Enemy3Class::OnStart()
{
    Brevonia::StartGroundEnemy(*this, startX, startY, lives);
}

void Enemy3Class::Update(float dt)
{
    if (Brevonia::PauseStop(*this))
        return;
    UpdateMachines(dt);
    Brevonia::HitGroundEnemy(*this);
}

void Enemy3Class::WalkLeft(float dt)
{
    (void)dt;
    Brevonia::WalkGroundEnemy(*this, -3.0f, false);
}

void Enemy3Class::WalkRight(float dt)
{
    (void)dt;
    Brevonia::WalkGroundEnemy(*this, 3.0f, true);
}

bool Enemy3Class::IsPastPatrolStart(float dt)
{
    (void)dt;
    return GetPositionX() > static_cast<float>(startX);
}

bool Enemy3Class::IsPastPatrolEnd(float dt)
{
    (void)dt;
    return GetPositionX() < static_cast<float>(startX - 60);
}

// The copy starts from its class's defaults when the layer takes it in.
void Enemy3Class::Respawn(float dt)
{
    (void)dt;
    const Enemy1Class* model = Brevonia::Find<Enemy1Class>("enemy");
    Brevonia::AddToPlayField(
        Brevonia::CloneAt(model, static_cast<float>(startX), static_cast<float>(startY)));
}

bool Enemy3Class::IsOutOfLives(float dt)
{
    (void)dt;
    return lives == 0;
}

bool Enemy3Class::HasLives(float dt)
{
    (void)dt;
    return lives != 0;
}
