/*
 * Gives the swarm flyer four hit points at the start; each update the pause does not hold settles
 * hits first, then steps the machine, whose states set the velocity.
 */
#include "Brevonia_copyflyingenemyClass.h"

#include "Brevonia_ArcherClass.h"
#include "Brevonia_MyGame.h"

BREVONIA_REGISTER_CLASS(copyflyingenemyClass)

void copyflyingenemyClass::OnStart()
{
    StartSwooping(4);
}

void copyflyingenemyClass::Update(float dt)
{
    if (Brevonia::PauseFreeze(*this, freeze))
        return;
    TakeHits(&MyGame::GetInstance()->flyingEnemyBDefeated);
    UpdateMachines(dt);
}

// Straight at where she is now, not truncated.
void copyflyingenemyClass::Swoop(float dt)
{
    (void)dt;
    // If no archer is found, the velocity stays as it was.
    if (const ArcherClass* archer = Brevonia::Find<ArcherClass>("archer"))
        SetVelocity(Brevonia::VelocityToward(*this, archer->GetPositionX(), archer->GetPositionY(), 25.0f));
}

void copyflyingenemyClass::Climb(float dt)
{
    (void)dt;
    SetVelocity(Math::Vector2D(10.0f, 15.0f));
}
