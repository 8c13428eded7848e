/*
 * Runs the platform through two machines, one for its ride and one for carrying the archer. Update
 * tests for a pause first, then for a lost life or deadly ground, which sends the platform back,
 * and steps the machines last.
 */
#include "Brevonia_TouchplatClass.h"

#include "Brevonia_ArcherClass.h"
#include "Brevonia_MyGame.h"

BREVONIA_REGISTER_CLASS(TouchplatClass)

void TouchplatClass::OnStart()
{
    offsetX = 0;
    offsetY = 0;
    livesSeen = MyGame::GetInstance()->lives;
}

void TouchplatClass::Update(float dt)
{
    if (Brevonia::PauseStop(*this))
        return;
    const int32_t lives = MyGame::GetInstance()->lives;
    // A life gained is not a life lost.
    if (livesSeen < lives)
        livesSeen = lives;
    const ArcherClass* archer = Brevonia::Find<ArcherClass>("archer");
    // With livesSeen 3 and lives 2 a life was lost; with lives 4, livesSeen has just been raised
    // to 4. The life test works without an archer.
    if (livesSeen > lives || (archer != nullptr && Brevonia::IsOnSegment(*archer, Brevonia::DeadlyId)))
        ReturnToStart();
    movementSM2().Update(dt);
    archerSM().Update(dt);
}

void TouchplatClass::ReturnToStart()
{
    movementSM2().ForceState(RestingState);
    Brevonia::MoveWithoutSweep(*this, StartX, StartY);
    SetVelocity(Math::Vector2D(0.0f, 0.0f));
    // Without this, one lost life would send the platform back in each later frame.
    livesSeen = MyGame::GetInstance()->lives;
}

bool TouchplatClass::AtRunEnd(float dt)
{
    (void)dt;
    // At or beyond the end, since a step may pass it without landing on it.
    return GetPositionX() >= EndX;
}
