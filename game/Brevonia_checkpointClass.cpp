/*
 * Shows frame 1 on the archer's touch; nothing here sets frame 0 again.
 */
#include "Brevonia_checkpointClass.h"

#include "Brevonia_Gameplay.h"

BREVONIA_REGISTER_CLASS(checkpointClass)

void checkpointClass::Update(float dt)
{
    (void)dt;
    if (Brevonia::IsTouching(*this, "archer"))
        SetCurrentFrameIndex(1, false);
}
