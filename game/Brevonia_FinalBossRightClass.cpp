#include "Brevonia_FinalBossRightClass.h"

#include "Brevonia_Gameplay.h"

BREVONIA_REGISTER_CLASS(FinalBossRightClass)

void FinalBossRightClass::OnStart()
{
    hitPoints = Brevonia::FinalBossHitPoints;
    blinkFrames = 0;
    startX = static_cast<int32_t>(GetPositionX());
    startY = static_cast<int32_t>(GetPositionY());
    targetX = 0;
    targetY = 0;
}

void FinalBossRightClass::Update(float dt)
{
    if (Brevonia::PauseStop(*this))
        return;
    Brevonia::TakeHits(*this, hitPoints, blinkFrames);
    UpdateMachines(dt);
    if (hitPoints <= 0)
        Brevonia::KillFinalBossHalf(*this, "rightsaw");
    if (!Brevonia::IsArcherAtReset())
        return;
    movementSM().ForceState(ParkedState);
    shootingSM().ForceState(WaitingToShootState);
    Brevonia::MoveWithoutSweep(*this, ParkX, ParkY);
    SetVelocity(Math::Vector2D(0.0f, 0.0f));
}

void FinalBossRightClass::Park(float dt)
{
    (void)dt;
    Brevonia::ParkHalf(*this, "rightsaw", blinkFrames);
}

void FinalBossRightClass::StayParked(float dt)
{
    (void)dt;
    Brevonia::KeepHalfParked(*this, "rightsaw", hitPoints, blinkFrames);
}

void FinalBossRightClass::Unpark(float dt)
{
    (void)dt;
    Brevonia::UnparkHalf(*this, "rightsaw");
}

bool FinalBossRightClass::ArcherInArena(float dt)
{
    (void)dt;
    return Brevonia::IsArcherInArena();
}

bool FinalBossRightClass::OnThreeHitPoints(float dt)
{
    (void)dt;
    return hitPoints == 3;
}
