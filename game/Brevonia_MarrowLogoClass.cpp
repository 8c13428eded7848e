/*
 * Registers the logo and raises its opacity step by step.
 */
#include "Brevonia_MarrowLogoClass.h"

BREVONIA_REGISTER_CLASS(MarrowLogoClass)

void MarrowLogoClass::OnStart()
{
    logoOpacity = 0.0f;
}

void MarrowLogoClass::FadeIn(float dt)
{
    (void)dt;
    // The step is per call, not scaled by dt: 34 calls take it from 0 to about 1.02, where it
    // stays.
    if (logoOpacity < 1.0f)
        logoOpacity += 0.03f;
    SetOpacity(logoOpacity);
}
