#include "Brevonia_FireballClass.h"

BREVONIA_REGISTER_CLASS(FireballClass)

void FireballClass::OnStart()
{
    StartFlight();
}

void FireballClass::Update(float dt)
{
    if (Frozen())
        return;
    StrikeArcher("fireballdestroy");
    destroySM().Update(dt);
}
