/*
 * Runs the machine before applying logoOpacity to the sprite, so a fade step shows in the same
 * frame.
 */
#include "Brevonia_CorvLogoClass.h"

BREVONIA_REGISTER_CLASS(CorvLogoClass)

void CorvLogoClass::OnStart()
{
    logoOpacity = 1.0f;
}

void CorvLogoClass::Update(float dt)
{
    BufferSM().Update(dt);
    SetOpacity(logoOpacity);
}

void CorvLogoClass::FadeOut(float dt)
{
    (void)dt;
    if (logoOpacity > 0.0f)
        logoOpacity -= 0.01f;
}
