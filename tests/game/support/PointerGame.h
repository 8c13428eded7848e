#pragma once

// The game on a display of the test's own, polling the real pointer, its
// buttons and the keys as a player works them (tests/support/PrivateDisplay.h).
//
//   PointerGame game(MyGame::Level_menu);
//   ASSERT_TRUE(game.display.IsRunning()) << game.display.Failure();
//   game.PointAtClient(100, 50);  // the real pointer, client pixels
//   game.play.Step();

#include "PlayTest.h"
#include "PrivateDisplay.h"
#include "ScreenInput.h"

#include <cmath>

namespace PlayTest
{
    // The screen pixel of the client pixel (x, y from the bottom) of the
    // session's window where the display's server really has it.
    inline void ScreenOfClient(const TestSupport::PrivateDisplay& display, Session& play, int x, int y,
                               int& screenX, int& screenY)
    {
        const TestSupport::ScreenRect window = display.GetWindowRect(play.Game().GetWindow().GetHandle());
        screenX = window.x + x;
        screenY = window.y + window.height - 1 - y;
    }

    // Moves the real pointer to a client pixel of the session's window by a
    // device's absolute motion.
    inline void PointAtClient(TestSupport::PrivateDisplay& display, Session& play, int x, int y)
    {
        int screenX = 0;
        int screenY = 0;
        ScreenOfClient(display, play, x, y, screenX, screenY);
        display.MovePointer(play.Game().GetWindow().GetHandle(), screenX, screenY);
    }

    class PointerGame
    {
    public:
        static constexpr int LeftButton = 1;  // the server's numbering
        static constexpr int ViewWidth = 1024;
        static constexpr int ViewHeight = 768;

        explicit PointerGame(uint32_t level) : play(level)
        {
            play.UseSystemInput();
            play.Step(3);  // past the wait for release the mouse starts with
        }

        void* Window() { return play.Game().GetWindow().GetHandle(); }
        TestSupport::ScreenRect RealWindow() { return display.GetWindowRect(Window()); }

        // The screen pixel of the client pixel (x, y from the bottom) of the
        // window where the server really has it.
        void ScreenOfClient(int x, int y, int& screenX, int& screenY)
        {
            PlayTest::ScreenOfClient(display, play, x, y, screenX, screenY);
        }

        // Moves the real pointer to a client pixel by a device's absolute
        // motion.
        void PointAtClient(int x, int y) { PlayTest::PointAtClient(display, play, x, y); }

        // Points at a world point of a screen whose camera stands at (0, 0)
        // and steps the frames after which the object there knows it.
        void PointAtWorld(float x, float y)
        {
            const ClientPixel pixel = PixelAt(play, x, y);
            PointAtClient(pixel.x, pixel.y);
            play.Step(2);
        }

        // A real click (press, then release) on the object where it shows.
        void ClickOn(const char* name)
        {
            const Marrowgate::GameObject* object = play.Find(name);
            ASSERT_NE(object, nullptr) << name;
            PointAtWorld(object->GetPositionX(), object->GetPositionY());
            display.SetButton(Window(), LeftButton, true);
            play.Step();
            display.SetButton(Window(), LeftButton, false);
            play.Step();
        }

        TestSupport::PrivateDisplay display;  // first: the game's window opens on it
        Session play;
    };
}
