/*
 * Each unpaused frame steps the archer machine, then the movement machine, and checks for the
 * archer's death last. A reset therefore overrides whatever the ride did in that frame, and the
 * forced state is first stepped in the next one.
 */
#include "Brevonia_IgnitionplatClass.h"

#include "Brevonia_ArcherClass.h"
#include "Brevonia_MyGame.h"

BREVONIA_REGISTER_CLASS(IgnitionplatClass)

namespace
{
    constexpr int32_t LitFrame = 1;
}

void IgnitionplatClass::OnStart()
{
    offsetX = 0;
    offsetY = 0;
}

void IgnitionplatClass::Update(float dt)
{
    if (Brevonia::PauseStop(*this))
        return;
    archerSM().Update(dt);
    movementSM().Update(dt);
    MyGame& game = *MyGame::GetInstance();
    if (game.flyingEnemy1Defeated == 1)
        SetCurrentFrameIndex(LitFrame, false);
    const ArcherClass* archer = Brevonia::Find<ArcherClass>("archer");
    // With no archer in the level only the hit points count. The reset repeats every frame until
    // they are above 0 again.
    if (game.hp <= 0 || (archer != nullptr && Brevonia::IsOnSegment(*archer, Brevonia::DeadlyId)))
        ReturnToStart();
}

void IgnitionplatClass::ReturnToStart()
{
    movementSM().ForceState(MovingBackState);
    // Placed exactly on StartX, the platform already meets AtRunStart (3955 <= 3955).
    Brevonia::MoveWithoutSweep(*this, StartX, StartY);
}

bool IgnitionplatClass::ArcherAboard(float dt)
{
    return TouchesArcher(dt) && MyGame::GetInstance()->hp > 0;
}

// Also true while she still touches the platform with no hit points left.
bool IgnitionplatClass::ArcherGone(float dt)
{
    return !ArcherAboard(dt);
}

bool IgnitionplatClass::Ignited(float dt)
{
    return TouchesArcher(dt) && MyGame::GetInstance()->flyingEnemy1Defeated == 1;
}

bool IgnitionplatClass::AtRunStart(float dt)
{
    (void)dt;
    return GetPositionX() <= StartX;
}

// An inequality, because a moving platform can step past the end: 6160 counts as arrived at 6159.
bool IgnitionplatClass::AtRunEnd(float dt)
{
    (void)dt;
    return GetPositionX() >= EndX;
}
