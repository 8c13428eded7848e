/*
 * Reads the mute flag each frame, so a change takes effect at the next update.
 */
#include "Brevonia_SEclass.h"

#include "Brevonia_MyGame.h"

BREVONIA_REGISTER_CLASS(SEclass)

void SEclass::Update(float dt)
{
    (void)dt;
    SetVolume(MyGame::GetInstance()->muted ? 0.0f : 1.0f);
}
