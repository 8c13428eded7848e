#pragma once

// An item of the shop: highlighted while the pointer "cursor" is over it; a
// left click on it buys one unit, adding 1 to a run variable and taking the
// price from MyGame::gold, when the gold is at least the price. With too
// little gold a click does nothing.

#include "Brevonia_Buttons.h"
#include "Brevonia_ClassKind.h"
#include "Brevonia_GameClass.h"
#include "Brevonia_MyGame.h"
#include "Marrowgate_Sprite.h"

#include <cstdint>

namespace Brevonia
{
    template <class Self>
    class ShopItem : public GameClass<Self, Marrowgate::Sprite>
    {
    public:
        using GameClass<Self, Marrowgate::Sprite>::GameClass;
        static Core::Object* Create() { return MARROW_NEW Self(); }

        void Update(float dt) override
        {
            (void)dt;
            if (IsClickedOn(*this))
                Buy(*MyGame::GetInstance());
            ShowHover(*this, IsUnderCursor(*this));
        }

    private:
        static void Buy(MyGame& game)
        {
            if (game.gold < Self::Price)
                return;
            game.*Self::Goods += 1;
            game.gold -= Self::Price;
        }
    };
}
