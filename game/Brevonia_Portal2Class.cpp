#include "Brevonia_Portal2Class.h"

#include "Brevonia_Archer.h"
#include "Brevonia_Gameplay.h"
#include "Brevonia_MyGame.h"

BREVONIA_REGISTER_CLASS(Portal2Class)

void Portal2Class::Update(float dt)
{
    // Its visibility is left alone: it is parked out of sight until then.
    if (MyGame::GetInstance()->flyingEnemyBDefeated == 1)
        Brevonia::MoveWithoutSweep(*this, 10400.0f, 198.0f);
    TeleportationSM().Update(dt);
}

bool Portal2Class::TouchesArcher(float dt)
{
    (void)dt;
    return Brevonia::TouchesArcher(this);
}
