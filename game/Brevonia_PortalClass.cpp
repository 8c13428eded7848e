/*
 * Each frame sets the portal's visibility from the boss flag, holds its place once the boss is
 * beaten, then steps the teleport machine.
 */
#include "Brevonia_PortalClass.h"

#include "Brevonia_Archer.h"
#include "Brevonia_Gameplay.h"
#include "Brevonia_MyGame.h"

BREVONIA_REGISTER_CLASS(PortalClass)

void PortalClass::Update(float dt)
{
    const bool bossDefeated = MyGame::GetInstance()->bossDefeated == 1;
    SetVisible(bossDefeated);
    if (bossDefeated)
        Brevonia::MoveWithoutSweep(*this, 6757.0f, 352.0f);
    // Stepped while the portal is hidden as well.
    TeleportationSM().Update(dt);
}

bool PortalClass::TouchesArcher(float dt)
{
    (void)dt;
    return Brevonia::TouchesArcher(this);
}
