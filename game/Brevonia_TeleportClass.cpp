/*
 * Supplies the condition and the action that the teleport machine calls.
 */
#include "Brevonia_TeleportClass.h"

#include "Brevonia_Archer.h"
#include "Brevonia_ArcherClass.h"
#include "Brevonia_Gameplay.h"

BREVONIA_REGISTER_CLASS(TeleportClass)

bool TeleportClass::TouchesArcher(float dt)
{
    (void)dt;
    return Brevonia::TouchesArcher(this);
}

// Looks her up at the time of the move, so she need not be touching the teleporter any more.
void TeleportClass::TeleportArcher(float dt)
{
    (void)dt;
    if (ArcherClass* archer = Brevonia::Find<ArcherClass>("archer"))
        Brevonia::MoveWithoutSweep(*archer, 980.0f, 1382.0f);
}
