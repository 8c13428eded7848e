/*
 * Adds a use of rapid fire when the archer or an arrow touches the quiver, then destroys it.
 */
#include "Brevonia_QuiverClass.h"

#include "Brevonia_Gameplay.h"
#include "Brevonia_MyGame.h"

BREVONIA_REGISTER_CLASS(QuiverClass)

void QuiverClass::Update(float dt)
{
    (void)dt;
    // Both touching in one frame add two uses.
    for (const char* taker : {"archer", "arrow"})
    {
        if (!Brevonia::IsTouching(*this, taker))
            continue;
        MyGame::GetInstance()->rapidfires += 1;
        Destroy();
    }
}
