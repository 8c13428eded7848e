#pragma once

// A virtual display of the test's own: an Xvfb server at 1280 x 1024 (a
// screen without a 1024 x 768 mode) whose pointer no other test moves and on
// which no other test's window lies over the test's own. Tests that move the
// real pointer or press its buttons need one, since test processes run side
// by side on the shared display.
//
//   PrivateDisplay display;                 // before anything opens a window
//   ASSERT_TRUE(display.IsRunning()) << display.Failure();
//   display.MovePointer(window, 600, 500);  // the real pointer, screen pixels
//   display.SetButton(window, 1, true);     // a real press of the left button
//
// The process's video is pointed at the new server (SDL's video subsystem is
// restarted when it already ran) and back at the shared display at the end.

#include <cstdint>
#include <string>
#include <sys/types.h>
#include <vector>

namespace TestSupport
{
    struct ScreenRect
    {
        int x = 0;
        int y = 0;
        int width = 0;
        int height = 0;
    };

    class PrivateDisplay
    {
    public:
        PrivateDisplay();
        ~PrivateDisplay();
        PrivateDisplay(const PrivateDisplay&) = delete;
        PrivateDisplay& operator=(const PrivateDisplay&) = delete;

        bool IsRunning() const { return connection != nullptr; }
        // Why the server could not be started; empty when it runs.
        const std::string& Failure() const { return failure; }

        // Moves the real pointer to a screen point. When it returns, the
        // events the move made for the program (the connection of its
        // native window, PAL::Window::GetHandle) wait for its next event pump.
        void MovePointer(void* window, int x, int y);
        // Moves the real pointer to a screen point by a warp, as remote
        // desktops and `xdotool mousemove` do: the server places the pointer
        // without any device event. Then as MovePointer.
        void WarpPointer(void* window, int x, int y);
        // Moves the real pointer by (dx, dy) as a mouse does, in the same way.
        void NudgePointer(void* window, int dx, int dy);
        // Presses or releases a real button (1 left, 2 middle, 3 right), in
        // the same way.
        void SetButton(void* window, int button, bool down);
        // Presses or releases a real key, named as X names its keysym
        // ("Escape", "Return", "a"), in the same way. Keys go to the window
        // under the pointer.
        void SetKey(void* window, const char* keyName, bool down);

        // Opens a plain top-level window of another client over everything
        // at a screen rectangle; it takes the presses made over it. When it
        // returns, the window shows and the events its showing made for the
        // program wait for its next event pump. 0 when it cannot be opened.
        unsigned long OpenOtherWindow(void* window, const ScreenRect& rect);
        // Whether a window opened by OpenOtherWindow received a button press
        // since the last call.
        bool TookPress(unsigned long otherWindow) const;
        // Where the server has the pointer, in screen pixels.
        void GetPointer(int& x, int& y) const;
        // Where the server has a native window (PAL::Window::GetHandle):
        // its top-left on the screen and its size.
        ScreenRect GetWindowRect(void* window) const;
        // The RGB pixels the native window shows, top row first, as the
        // server has them; empty when they cannot be read.
        std::vector<uint8_t> ReadWindow(void* window) const;

    private:
        void Start();
        void WaitForPointer(int x, int y, unsigned buttonMask, bool down) const;
        void WaitForKey(unsigned keyCode, bool down) const;
        void Deliver(void* window) const;

        void* connection = nullptr;  // the test's own connection (Display*)
        pid_t server = -1;
        std::string failure;
        std::string previousDisplay;
        bool hadDisplay = false;
    };
}
