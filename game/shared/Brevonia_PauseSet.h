#pragma once

// The pause panel of the playable levels: a pause picture, four pause
// buttons (resume, options, main menu, how-to), two options buttons (full
// screen, mute), a return button and the how-to text. Escape sets and clears
// MyGame::paused (MyGame::OnUpdate); these objects only watch paused,
// optionsOpen and howtoOpen and stand either on spots next to the camera
// "camera0" or on parking spots in the world. None of them stops while the
// game is paused. Buttons are picked with the pointer "cursor" only.
//
// "level0" and "LastLevel" use the classes, "firstlevel" their lvl1 twins,
// which differ only in the class under which they look up "camera0". A class
// is one of the kinds below with its camera class and its job:
//
//   class Resumebutton
//       : public Brevonia::PauseButton<Resumebutton, CameraClass, Brevonia::ResumeJob>
//   {
//   public:
//       BREVONIA_KIND_CLASS(Resumebutton, PauseButton)
//   };
//
// Without "camera0" an object keeps the camera position it read last (none
// read: (0, 0)), and the pause picture stays where it is while paused.

#include "Brevonia_Buttons.h"
#include "Brevonia_ClassKind.h"
#include "Brevonia_GameClass.h"
#include "Brevonia_Gameplay.h"
#include "Brevonia_MyGame.h"
#include "Marrowgate_Sprite.h"
#include "Marrowgate_Text.h"

#include <cstdint>

namespace Brevonia
{
    // The position of "camera0" looked up as CameraT, each coordinate
    // truncated toward zero; false, and x and y untouched, when it is missing.
    template <class CameraT>
    bool ReadCameraPosition(int32_t& x, int32_t& y)
    {
        const CameraT* camera = Find<CameraT>("camera0");
        if (camera == nullptr)
            return false;
        x = static_cast<int32_t>(camera->GetPositionX());
        y = static_cast<int32_t>(camera->GetPositionY());
        return true;
    }

    // What a pause or options button does when clicked, and where it stands:
    // at the camera plus offset while shown; on panelParking while a panel of
    // the pause screen hides it; on parking otherwise.
    struct ResumeJob
    {
        static constexpr Spot offset{-200.0f, 200.0f};
        static constexpr Spot panelParking{-2651.0f, 2856.0f};
        static constexpr Spot parking{-2651.0f, 2856.0f};
        static void Act();   // ends the pause, nothing else
    };
    struct OptionsJob
    {
        static constexpr Spot offset{200.0f, -100.0f};
        static constexpr Spot panelParking{-2651.0f, 2856.0f};
        static constexpr Spot parking{-2651.0f, 2856.0f};
        static void Act();   // opens the options panel
    };
    struct MainMenuJob
    {
        static constexpr Spot offset{200.0f, 200.0f};
        static constexpr Spot panelParking{-438.0f, 2639.0f};
        static constexpr Spot parking{-945.0f, 2894.0f};
        static void Act();   // leaves for the menu
    };
    struct HowtoJob
    {
        static constexpr Spot offset{-200.0f, -100.0f};
        static constexpr Spot panelParking{-2700.0f, 2556.0f};
        static constexpr Spot parking{-2700.0f, 2556.0f};
        static void Act();   // opens the how-to text
    };
    struct FullScreenJob
    {
        static constexpr Spot offset{200.0f, 100.0f};
        static constexpr Spot parking{-475.0f, 2623.0f};
        static void Act() { ToggleFullScreen(); }
    };
    struct MuteJob
    {
        static constexpr Spot offset{-200.0f, 100.0f};
        static constexpr Spot parking{-1346.0f, 2844.0f};
        static void Act() { ToggleMute(); }
    };

    // A button of the pause panel: reads the camera every update and acts on
    // a click while the pointer is over it.
    template <class Self, class CameraT>
    class CameraButton : public GameClass<Self, Marrowgate::Sprite>
    {
    public:
        using GameClass<Self, Marrowgate::Sprite>::GameClass;
        static Core::Object* Create() { return MARROW_NEW Self(); }

        // The camera's position, truncated, taken at every update.
        int32_t cameraX = 0;
        int32_t cameraY = 0;

    protected:
        void ReadCameraAndPick(void (*act)())
        {
            ReadCameraPosition<CameraT>(cameraX, cameraY);
            ShowHover(*this, IsUnderCursor(*this));
            if (IsClickedOn(*this))
                act();
        }

        void MoveNextToCamera(Spot offset)
        {
            MoveTo(*this, {static_cast<float>(cameraX) + offset.x, static_cast<float>(cameraY) + offset.y});
        }
    };

    // Resume, options, main menu and how-to: next to the camera once per
    // pause, parked while a panel is open, parked every update while the game
    // runs.
    template <class Self, class CameraT, class Job>
    class PauseButton : public CameraButton<Self, CameraT>
    {
    public:
        using CameraButton<Self, CameraT>::CameraButton;

        void OnStart() override { shown = hiddenByOptions = hiddenByHowto = false; }

        void Update(float dt) override
        {
            (void)dt;
            this->ReadCameraAndPick(&Job::Act);
            const MyGame& game = *MyGame::GetInstance();
            if (!game.paused)
            {
                shown = false;
                MoveTo(*this, Job::parking);
                return;
            }
            if (!shown)
            {
                shown = true;
                this->MoveNextToCamera(Job::offset);
            }
            if (game.optionsOpen)
                HideFor(hiddenByOptions);
            else if (game.howtoOpen)
                HideFor(hiddenByHowto);
            else if (hiddenByOptions || hiddenByHowto)
            {
                hiddenByOptions = hiddenByHowto = false;
                this->MoveNextToCamera(Job::offset);
            }
        }

        bool shown = false;
        bool hiddenByOptions = false;
        bool hiddenByHowto = false;

    private:
        void HideFor(bool& hidden)
        {
            if (hidden)
                return;
            hidden = true;
            MoveTo(*this, Job::panelParking);
        }
    };

    // Full screen and mute: next to the camera once while the options panel
    // is open, parked every update while it is closed.
    template <class Self, class CameraT, class Job>
    class OptionsButton : public CameraButton<Self, CameraT>
    {
    public:
        using CameraButton<Self, CameraT>::CameraButton;

        void OnStart() override { shown = false; }

        void Update(float dt) override
        {
            (void)dt;
            this->ReadCameraAndPick(&Job::Act);
            if (!MyGame::GetInstance()->optionsOpen)
            {
                shown = false;
                MoveTo(*this, Job::parking);
            }
            else if (!shown)
            {
                shown = true;
                this->MoveNextToCamera(Job::offset);
            }
        }

        bool shown = false;
    };

    // Closes the options panel and the how-to text. It takes its spot for
    // the panel that opens, and is parked once both are closed; until a
    // panel first opens it stays where the level built it.
    void CloseBothPanels();

    template <class Self, class CameraT>
    class ReturnButton : public CameraButton<Self, CameraT>
    {
    public:
        static constexpr Spot optionsOffset{0.0f, -100.0f};
        static constexpr Spot howtoOffset{300.0f, 250.0f};
        static constexpr Spot parking{-814.0f, 2632.0f};

        using CameraButton<Self, CameraT>::CameraButton;

        void OnStart() override { shownForOptions = shownForHowto = false; }

        void Update(float dt) override
        {
            (void)dt;
            this->ReadCameraAndPick(&CloseBothPanels);
            const MyGame& game = *MyGame::GetInstance();
            if (game.optionsOpen)
                ShowFor(shownForOptions, optionsOffset);
            else if (game.howtoOpen)
                ShowFor(shownForHowto, howtoOffset);
            else if (shownForOptions || shownForHowto)
            {
                shownForOptions = shownForHowto = false;
                MoveTo(*this, parking);
            }
        }

        bool shownForOptions = false;
        bool shownForHowto = false;

    private:
        void ShowFor(bool& shownFlag, Spot offset)
        {
            if (shownFlag)
                return;
            shownFlag = true;
            this->MoveNextToCamera(offset);
        }
    };

    // The pause picture: on the camera, following it, while paused; parked
    // otherwise.
    template <class Self, class CameraT>
    class PausePicture : public GameClass<Self, Marrowgate::Sprite>
    {
    public:
        static constexpr Spot parking{-875.0f, 4043.0f};

        using GameClass<Self, Marrowgate::Sprite>::GameClass;
        static Core::Object* Create() { return MARROW_NEW Self(); }

        void Update(float dt) override
        {
            (void)dt;
            if (!MyGame::GetInstance()->paused)
            {
                MoveTo(*this, parking);
                return;
            }
            if (const CameraT* camera = Find<CameraT>("camera0"))
                MoveWithoutSweep(*this, camera->GetPositionX(), camera->GetPositionY());
        }
    };

    // The how-to text: next to the camera once while it is open, parked every
    // update while it is closed. Its words and font come from the level.
    template <class Self, class CameraT>
    class HowtoText : public GameClass<Self, Marrowgate::Text>
    {
    public:
        static constexpr Spot offset{-450.0f, 350.0f};
        static constexpr Spot parking{-2000.0f, 3556.0f};

        using GameClass<Self, Marrowgate::Text>::GameClass;
        static Core::Object* Create() { return MARROW_NEW Self(); }

        void OnStart() override { shown = false; }

        void Update(float dt) override
        {
            (void)dt;
            ReadCameraPosition<CameraT>(cameraX, cameraY);
            if (!MyGame::GetInstance()->howtoOpen)
            {
                shown = false;
                MoveTo(*this, parking);
            }
            else if (!shown)
            {
                shown = true;
                MoveTo(*this, {static_cast<float>(cameraX) + offset.x, static_cast<float>(cameraY) + offset.y});
            }
        }

        bool shown = false;
        int32_t cameraX = 0;
        int32_t cameraY = 0;
    };
}
