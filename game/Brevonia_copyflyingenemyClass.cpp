#include "Brevonia_copyflyingenemyClass.h"

#include "Brevonia_ArcherClass.h"
#include "Brevonia_MyGame.h"
#include "Brevonia_flyingenemy0Class.h"

BREVONIA_REGISTER_CLASS(copyflyingenemyClass)

void copyflyingenemyClass::OnStart()
{
    hitPoints = 4;
    blinkFrames = 0;
    Brevonia::RecordPosition(*this, currentX, currentY);
    homeX = currentX;
    homeY = currentY;
    freeze.pauseLatched = false;
}

void copyflyingenemyClass::Update(float dt)
{
    if (Brevonia::PauseFreeze(*this, freeze))
        return;
    Brevonia::TakeHits(*this, hitPoints, blinkFrames);
    if (hitPoints <= 0) {
        MyGame::GetInstance()->flyingEnemyBDefeated = 1;
        Brevonia::KillSwoopingEnemy(*this);
    }
    UpdateMachines(dt);
}

// Straight at where she is now, not truncated.
void copyflyingenemyClass::Swoop(float dt)
{
    (void)dt;
    if (const ArcherClass* archer = Brevonia::Find<ArcherClass>("archer"))
        SetVelocity(Brevonia::VelocityToward(*this, archer->GetPositionX(), archer->GetPositionY(), 25.0f));
}

void copyflyingenemyClass::Hover(float dt)
{
    (void)dt;
    SetVelocity(Math::Vector2D(0.0f, 0.0f));
}

void copyflyingenemyClass::Climb(float dt)
{
    (void)dt;
    SetVelocity(Math::Vector2D(10.0f, 15.0f));
}

void copyflyingenemyClass::RecordPosition(float dt)
{
    (void)dt;
    Brevonia::RecordPosition(*this, currentX, currentY);
}

void copyflyingenemyClass::RecordArcher(float dt)
{
    (void)dt;
    Brevonia::RecordArcherPosition(targetX, targetY);
}

bool copyflyingenemyClass::SeesArcher(float dt)
{
    (void)dt;
    return Brevonia::IsInSwoopWindow(currentX, currentY, targetX, targetY);
}
