#pragma once

// A line of the HUD: a text that shows a label followed by one run variable
// of MyGame in decimal, rewritten on every frame (also while paused), so a
// change shows within a frame. The level gives the font, the place and a
// first text that the first update replaces.

#include "Brevonia_ClassKind.h"
#include "Brevonia_GameClass.h"
#include "Brevonia_MyGame.h"
#include "Marrowgate_Text.h"

#include <cstdint>

namespace Brevonia
{
    template <class Self>
    class HudLine : public GameClass<Self, Marrowgate::Text>
    {
    public:
        using GameClass<Self, Marrowgate::Text>::GameClass;
        static Core::Object* Create() { return MARROW_NEW Self(); }

        void Update(float dt) override
        {
            (void)dt;
            this->SetText(Core::String(Self::Label) + Core::ToString(MyGame::GetInstance()->*Self::Value));
        }
    };
}
