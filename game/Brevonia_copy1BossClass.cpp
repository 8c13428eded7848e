/*
 * Updates the boss in a fixed order: pause test, state machine, arrow hits, limits on x, then
 * death. The two arena tests are conditions of that state machine.
 */
#include "Brevonia_copy1BossClass.h"

#include "Brevonia_ArcherClass.h"
#include "Brevonia_Gameplay.h"
#include "Brevonia_GoldchunkClass.h"

BREVONIA_REGISTER_CLASS(copy1BossClass)

void copy1BossClass::OnStart()
{
    StartGuarding();
}

void copy1BossClass::Update(float dt)
{
    if (Brevonia::PauseStop(*this))
        return;
    UpdateMachines(dt);
    TakeGuardedHits();
    // Held after the machine has run, so a walk cannot leave the boss outside: x 940 becomes 950.
    if (GetPositionX() <= 950.0f)
        SetPositionX(950.0f);
    if (GetPositionX() >= 6530.0f)
        SetPositionX(6530.0f);
    if (hitPoints > 0)
        return;
    // Spawned first because it takes its place from the boss, which then explodes.
    Brevonia::Spawn<GoldchunkClass>("goldchunk", GetPositionX(), GetPositionY());
    Brevonia::Explode(*this, nullptr);
}

bool copy1BossClass::ArenaEntered(float dt)
{
    (void)dt;
    const ArcherClass* archer = Brevonia::Find<ArcherClass>("archer");
    return archer != nullptr && archer->GetPositionX() > 1420.0f && archer->GetPositionY() > 1164.0f;
}

bool copy1BossClass::ArenaLeft(float dt)
{
    (void)dt;
    const ArcherClass* archer = Brevonia::Find<ArcherClass>("archer");
    // Both limits must be met. At x 1430 and y 1120 she counts as neither entering nor leaving.
    return archer != nullptr && archer->GetPositionX() < 1440.0f && archer->GetPositionY() < 1100.0f;
}
