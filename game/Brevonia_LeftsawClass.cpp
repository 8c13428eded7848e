#include "Brevonia_LeftsawClass.h"

#include "Brevonia_Gameplay.h"

BREVONIA_REGISTER_CLASS(LeftsawClass)

void LeftsawClass::Update(float dt)
{
    (void)dt;
    Brevonia::UpdateSaw(*this, "leftboss", 120.0f);
}

namespace Brevonia
{
    void UpdateSaw(Marrowgate::Sprite& saw, const char* halfName, float offsetX)
    {
        if (PauseStop(saw))
        {
            saw.SetCurrentFrameIndex(0, false);
            return;
        }
        if (const Marrowgate::Sprite* half = Find<Marrowgate::Sprite>(halfName))
            saw.SetPosition(half->GetPositionX() + offsetX, half->GetPositionY());
    }
}
