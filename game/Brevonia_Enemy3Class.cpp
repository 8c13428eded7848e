/*
 * Runs the third ground enemy's frame, with both machines ahead of the hit tests, and holds the
 * respawn machine's action and conditions.
 */
#include "Brevonia_Enemy3Class.h"

#include "Brevonia_Gameplay.h"

BREVONIA_REGISTER_CLASS(Enemy3Class)

void Enemy3Class::OnStart()
{
    StartWalking();
}

void Enemy3Class::Update(float dt)
{
    if (Brevonia::PauseStop(*this))
        return;
    UpdateMachines(dt);
    TakeHits();
}

// The copy starts from its class's defaults when the layer takes it in.
void Enemy3Class::Respawn(float dt)
{
    (void)dt;
    // The model is an Enemy1Class, so the copy walks that class's patrol, from this enemy's
    // recorded start.
    const Enemy1Class* model = Brevonia::Find<Enemy1Class>("enemy");
    Brevonia::AddToPlayField(Brevonia::CloneAt(model, static_cast<float>(startX), static_cast<float>(startY)));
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
