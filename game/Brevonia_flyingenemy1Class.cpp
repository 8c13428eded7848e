#include "Brevonia_flyingenemy1Class.h"

#include "Brevonia_Gameplay.h"
#include "Brevonia_MyGame.h"

BREVONIA_REGISTER_CLASS(flyingenemy1Class)

void flyingenemy1Class::OnStart()
{
    StartBobbing();
}

void flyingenemy1Class::Update(float dt)
{
    if (Brevonia::PauseStop(*this))
        return;
    Brevonia::TakeHits(*this, hitPoints, blinkFrames);
    UpdateMachines(dt);
    DieWhenBeaten(MyGame::GetInstance()->flyingEnemy1Defeated, "enemydestroy", false);
}

// The sound only when she can hear it; the shot in any case.
void flyingenemy1Class::Shoot(float dt)
{
    (void)dt;
    if (Brevonia::IsArcherWithinX(GetPositionX(), 1200.0f))
        Brevonia::PlaySoundEffect("fireball");
    ShootLeft();
}
