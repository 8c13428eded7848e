#pragma once

// The shop's "Quiverup": one use of the rapid-fire power-up for 15 gold.

#include "Brevonia_ShopItem.h"

class BuyQuiver : public Brevonia::ShopItem<BuyQuiver>
{
public:
    BREVONIA_KIND_CLASS(BuyQuiver, ShopItem)
    static constexpr int32_t Price = 15;
    static constexpr int32_t MyGame::*Goods = &MyGame::rapidfires;
};
