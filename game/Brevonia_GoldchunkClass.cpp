/*
 * Credits five gold for a chunk through the same UpdateGold rule as coins.
 */
#include "Brevonia_GoldchunkClass.h"

#include "Brevonia_GoldClass.h"

BREVONIA_REGISTER_CLASS(GoldchunkClass)

void GoldchunkClass::Update(float dt)
{
    (void)dt;
    Brevonia::UpdateGold(*this, 5);
}
