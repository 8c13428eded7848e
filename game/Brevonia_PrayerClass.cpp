/*
 * Each frame tests for the archer and an arrow, adds a prayer for a touch, and destroys the statue
 * once taken or fallen.
 */
#include "Brevonia_PrayerClass.h"

#include "Brevonia_Gameplay.h"
#include "Brevonia_GoldClass.h"
#include "Brevonia_MyGame.h"

BREVONIA_REGISTER_CLASS(PrayerClass)

void PrayerClass::Update(float dt)
{
    (void)dt;
    // No break ends the loop, so both touching in one frame add two prayers.
    for (const char* taker : {"archer", "arrow"})
    {
        if (!Brevonia::IsTouching(*this, taker))
            continue;
        Destroy();
        MyGame::GetInstance()->prayers += 1;
    }
    if (GetPositionY() < Brevonia::LostPickupY)
        Destroy();
}
