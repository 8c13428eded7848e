#pragma once

// A gold coin: the archer takes it for 1 gold; a coin that falls below
// y = -300 is gone. "gold" is also the template that defeated enemies and
// totems drop.

#include "Brevonia_GameClass.h"
#include "Marrowgate_Sprite.h"

#include <cstdint>

class GoldClass : public Brevonia::GameClass<GoldClass, Marrowgate::Sprite>
{
public:
    BREVONIA_GAME_CLASS(GoldClass)

    void Update(float dt) override;
};

namespace Brevonia
{
    // Below this height gold, gold chunks and prayer statues have fallen out
    // of the level.
    constexpr float LostPickupY = -300.0f;

    // The rule of every piece of gold: taken by the archer for value, gone
    // once it has fallen out of the level.
    void UpdateGold(Marrowgate::Sprite& gold, int32_t value);
}
