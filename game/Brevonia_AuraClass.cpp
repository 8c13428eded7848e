/*
 * Runs the sphere each frame: strike, arrow test, then the destroy machine, all skipped while it
 * is frozen.
 */
#include "Brevonia_AuraClass.h"

#include "Brevonia_SphereEffect.h"

BREVONIA_REGISTER_CLASS(AuraClass)

void AuraClass::OnStart()
{
    StartFlight();
}

void AuraClass::Update(float dt)
{
    if (Frozen())
        return;
    StrikeArcher<SphereEffect>("spheredestroy");
    if (Brevonia::IsTouching(*this, "arrow"))
        Destroy();
    destroySM().Update(dt);
}
