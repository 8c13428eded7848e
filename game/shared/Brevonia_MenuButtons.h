#pragma once

// The two kinds of button of the main menu. Each is worked with the mouse
// (the pointer over it and a left click) or the keyboard (the highlight over
// it and Enter), both judged at the press (Brevonia_Buttons.h); each watches
// MyGame::optionsOpen and moves itself, once per change, between a spot on
// the screen and a parking spot off it.
//
//   MenuButton   start, how-to, exit, credits, options: home while the
//                options panel is closed, parked while it is open. While
//                the pointer is over it, Enter does nothing on it.
//   PanelButton  full screen, mute, return: home while the panel is open,
//                parked while it is closed; pointer and highlight act
//                independently (a click and Enter in one frame act twice).
//
// A button class names its spots and its action:
//
//   class StartClass : public Brevonia::MenuButton<StartClass, int32_t>
//   {
//   public:
//       BREVONIA_KIND_CLASS(StartClass, MenuButton)
//       static constexpr Brevonia::Spot Home{-300, 260};
//       static constexpr Brevonia::Spot Parking{-654, 731};
//       static void Act();
//   };

#include "Brevonia_Buttons.h"
#include "Brevonia_ClassKind.h"
#include "Brevonia_GameClass.h"
#include "Brevonia_MyGame.h"
#include "Marrowgate_Sprite.h"

namespace Brevonia
{
    template <class Self, class Flag>
    class MenuButton : public GameClass<Self, Marrowgate::Sprite>
    {
    public:
        using GameClass<Self, Marrowgate::Sprite>::GameClass;
        static Core::Object* Create() { return MARROW_NEW Self(); }

        void OnStart() override { parked = Flag{}; }

        void Update(float dt) override
        {
            (void)dt;
            if (IsClicked() || IsEnterPressed())
                Press();
            ShowHover(*this, IsUnderCursor(*this) || IsUnderHighlight(*this));
            const bool panelOpen = MyGame::GetInstance()->optionsOpen;
            if (panelOpen && !parked)
            {
                parked = Flag{1};
                MoveTo(*this, Self::Parking);
            }
            else if (!panelOpen && parked)
            {
                parked = Flag{};
                MoveTo(*this, Self::Home);
            }
        }

        // The button stands on its parking spot because the panel is open.
        Flag parked{};

    private:
        void Press()
        {
            if (IsUnderPointerNow(*this))
            {
                if (IsClicked())
                    Self::Act();
            }
            else if (IsEnterPressedOn(*this))
            {
                Self::Act();
            }
        }
    };

    template <class Self>
    class PanelButton : public GameClass<Self, Marrowgate::Sprite>
    {
    public:
        using GameClass<Self, Marrowgate::Sprite>::GameClass;
        static Core::Object* Create() { return MARROW_NEW Self(); }

        void OnStart() override { shown = false; }

        void Update(float dt) override
        {
            (void)dt;
            if (IsClickedOn(*this))
                Self::Act();
            if (IsEnterPressedOn(*this))
                Self::Act();
            ShowHover(*this, IsUnderCursor(*this) || IsUnderHighlight(*this));
            const bool panelOpen = MyGame::GetInstance()->optionsOpen;
            if (panelOpen && !shown)
            {
                shown = true;
                MoveTo(*this, Self::Home);
            }
            else if (!panelOpen && shown)
            {
                shown = false;
                MoveTo(*this, Self::Parking);
            }
        }

        // The button stands on its home spot because the panel is open.
        bool shown = false;
    };
}
