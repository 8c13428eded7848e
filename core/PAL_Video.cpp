#include "PAL_Video.h"

#include "PAL_PressLatch.h"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

namespace PAL {
namespace {

std::string& VideoFailure()
{
    static std::string text;
    return text;
}

const char* GetSetVariable(const char* name)
{
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0' ? value : nullptr;
}

// The hint is cleared after the attempt: SDL_VIDEODRIVER, when the user
// sets it later, and a restart of the video choose anew.
bool StartDriver(const char* driver)
{
    SDL_SetHint(SDL_HINT_VIDEODRIVER, driver);
    const bool started = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
    SDL_ResetHint(SDL_HINT_VIDEODRIVER);
    return started;
}

// Left to itself, SDL tries every driver it knows: without an X display it
// asks the Wayland library, which complains about its runtime folder when no
// Wayland session runs, and then settles on a driver that draws off screen,
// so that the program runs without anyone seeing it. Only the displays the
// environment names are tried here, in SDL's own order.
bool StartOnNamedDisplay()
{
    const char* x11 = GetSetVariable("DISPLAY");
    const char* wayland = GetSetVariable("WAYLAND_DISPLAY");
    if (x11 == nullptr && wayland == nullptr) {
        VideoFailure() = "No display: this program needs an X11 or Wayland display, and neither DISPLAY nor "
                         "WAYLAND_DISPLAY is set.";
        return false;
    }
    std::string tried;
    if (x11 != nullptr) {
        if (StartDriver("x11"))
            return true;
        tried = std::string("DISPLAY=") + x11 + ": " + SDL_GetError();
    }
    if (wayland != nullptr) {
        if (StartDriver("wayland"))
            return true;
        tried += (tried.empty() ? "" : "; ") + std::string("WAYLAND_DISPLAY=") + wayland + ": " + SDL_GetError();
    }
    VideoFailure() = "No display could be opened (" + tried + "): this program needs an X11 or Wayland display.";
    return false;
}

bool StartUserDriver(const char* driver)
{
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0)
        return true;
    VideoFailure() = std::string("The video driver SDL_VIDEODRIVER=") + driver + " could not start (" + SDL_GetError() +
                     "): this program needs an X11 or Wayland display.";
    return false;
}

} // namespace

bool InitVideo()
{
    // Closing the last window must reach the close callback, not quit behind
    // its back; signals still arrive as a quit. Set even when someone else
    // started the video subsystem: SDL reads them when the event comes.
    SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
    if (SDL_WasInit(SDL_INIT_VIDEO) != 0) {
        WatchPresses();  // the video may have been started by someone else
        return true;
    }
    const char* userDriver = SDL_GetHint(SDL_HINT_VIDEODRIVER);
    const bool started = userDriver != nullptr && *userDriver != '\0' ? StartUserDriver(userDriver)
                                                                      : StartOnNamedDisplay();
    if (!started)
        return false;
    VideoFailure().clear();
    // Keys are polled; no text composition is wanted.
    SDL_StopTextInput();
    DropPresses();
    WatchPresses();
    return true;
}

bool IsVideoRunning()
{
    return SDL_WasInit(SDL_INIT_VIDEO) != 0;
}

const char* GetVideoFailure()
{
    return VideoFailure().c_str();
}

void ExitWithoutDisplay()
{
    const std::string line = VideoFailure().empty() ? "No display could be opened: this program needs an X11 or "
                                                      "Wayland display."
                                                    : VideoFailure();
    std::fprintf(stderr, "%s\n", line.c_str());
    std::fflush(stderr);
    // At once, as a failed platform call ends (PAL::VerifyCall): the program
    // is half built, and its exit handlers must not run over its remains.
    _exit(EXIT_FAILURE);
}

} // namespace PAL
