/*
 * Coins and chunks share UpdateGold, which removes a touched piece and credits its value; each
 * class's Update only supplies the amount.
 */
#include "Brevonia_GoldClass.h"

#include "Brevonia_Gameplay.h"
#include "Brevonia_MyGame.h"

BREVONIA_REGISTER_CLASS(GoldClass)

void GoldClass::Update(float dt)
{
    (void)dt;
    Brevonia::UpdateGold(*this, 1);
}

namespace Brevonia
{
    void UpdateGold(Marrowgate::Sprite& gold, int32_t value)
    {
        if (IsTouching(gold, "archer"))
        {
            gold.Destroy();
            MyGame::GetInstance()->gold += value;
        }
        // The limit is strict: a piece at exactly -300 stays.
        if (gold.GetPositionY() < LostPickupY)
            gold.Destroy();
    }
}
