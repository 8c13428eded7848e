/*
 * Reads the mute flag each frame, so a change takes effect at the next update.
 */
#include "Brevonia_ambience.h"

#include "Brevonia_MyGame.h"

BREVONIA_REGISTER_CLASS(ambience)

void ambience::Update(float dt)
{
    (void)dt;
    SetVolume(MyGame::GetInstance()->muted ? 0.0f : 0.8f);
}
