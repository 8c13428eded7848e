/*
 * Runs the fast enemy's frame: nothing while paused, otherwise machines first, then hits.
 */
#include "Brevonia_Enemy2Class.h"

#include "Brevonia_Gameplay.h"

BREVONIA_REGISTER_CLASS(Enemy2Class)

void Enemy2Class::OnStart()
{
    StartWalking();
}

void Enemy2Class::Update(float dt)
{
    if (Brevonia::PauseStop(*this))
        return;
    UpdateMachines(dt);
    TakeHits();
}
