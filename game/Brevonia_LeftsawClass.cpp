/*
 * Moves the left saw with its boss half and defines UpdateSaw, the rule it applies. The half is
 * looked up anew on each update, so no pointer to a destroyed half is kept.
 */
#include "Brevonia_LeftsawClass.h"

#include "Brevonia_FinalBossLeftClass.h"
#include "Brevonia_Gameplay.h"

BREVONIA_REGISTER_CLASS(LeftsawClass)

void LeftsawClass::Update(float dt)
{
    (void)dt;
    Brevonia::UpdateSaw(*this, Brevonia::Find<FinalBossLeftClass>("leftboss"), 120.0f);
}

namespace Brevonia
{
    void UpdateSaw(Marrowgate::Sprite& saw, const Marrowgate::Sprite* half, float offsetX)
    {
        if (PauseStop(saw))
        {
            saw.SetCurrentFrameIndex(0, false);
            return;
        }
        // With the half at x 500 and an offset of 120, the saw lands at x 620.
        if (half != nullptr)
            saw.SetPosition(half->GetPositionX() + offsetX, half->GetPositionY());
    }
}
