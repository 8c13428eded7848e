/*
 * Each unpaused frame tests for a hit on the archer first and then steps the drift machine, which
 * measures from the firing point stored at the start.
 */
#include "Brevonia_FireballClass.h"

#include "Brevonia_FireballEffect.h"

BREVONIA_REGISTER_CLASS(FireballClass)

void FireballClass::OnStart()
{
    StartFlight();
}

void FireballClass::Update(float dt)
{
    // Returning before the machine is stepped also keeps its two-second drift time from running on
    // during a pause.
    if (Frozen())
        return;
    StrikeArcher<FireballEffect>("fireballdestroy");
    destroySM().Update(dt);
}
