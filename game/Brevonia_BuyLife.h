#pragma once

// The shop's "Buylife": one life for 5 gold.

#include "Brevonia_ShopItem.h"

class BuyLife : public Brevonia::ShopItem<BuyLife>
{
public:
    BREVONIA_KIND_CLASS(BuyLife, ShopItem)
    static constexpr int32_t Price = 5;
    static constexpr int32_t MyGame::*Goods = &MyGame::lives;
};
