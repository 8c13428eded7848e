#include "PAL_DisplayModes.h"

#include "PAL_Video.h"

#include <SDL.h>

namespace PAL {

static VideoMode ToVideoMode(const SDL_DisplayMode& mode)
{
    VideoMode result;
    result.width = mode.w;
    result.height = mode.h;
    result.bitsPerPixel = static_cast<int>(SDL_BITSPERPIXEL(mode.format));
    result.refreshRate = mode.refresh_rate;
    return result;
}

std::vector<VideoMode> ListVideoModes()
{
    std::vector<VideoMode> modes;
    if (!InitVideo())
        return modes;
    const int count = SDL_GetNumDisplayModes(0);
    for (int i = 0; i < count; ++i) {
        SDL_DisplayMode mode;
        if (SDL_GetDisplayMode(0, i, &mode) == 0)
            modes.push_back(ToVideoMode(mode));
    }
    return modes;
}

bool GetCurrentVideoMode(VideoMode& result)
{
    if (!InitVideo())
        return false;
    SDL_DisplayMode mode;
    const bool ok = SDL_GetCurrentDisplayMode(0, &mode) == 0;
    if (ok)
        result = ToVideoMode(mode);
    return ok;
}

static bool SameMode(const VideoMode& a, const VideoMode& b)
{
    return a.width == b.width && a.height == b.height && a.bitsPerPixel == b.bitsPerPixel &&
           a.refreshRate == b.refreshRate;
}

// The SDL mode that matches ours, so that its pixel format is a real one.
static bool FindSDLMode(const VideoMode& wanted, SDL_DisplayMode& found)
{
    const int count = SDL_GetNumDisplayModes(0);
    for (int i = 0; i < count; ++i) {
        SDL_DisplayMode mode;
        if (SDL_GetDisplayMode(0, i, &mode) != 0)
            continue;
        if (SameMode(ToVideoMode(mode), wanted)) {
            found = mode;
            return true;
        }
    }
    return false;
}

bool EnterFullScreenMode(void* window, const VideoMode& mode)
{
    SDL_Window* sdlWindow = static_cast<SDL_Window*>(window);
    SDL_DisplayMode sdlMode;
    if (!sdlWindow || !FindSDLMode(mode, sdlMode))
        return false;
    // When the display already runs in the mode there is nothing to change,
    // and SDL's full screen would only claim the whole mode for the window
    // (1280 x 1024 for a 1024 x 768 game): without a window manager to carry
    // that out, the window keeps its real size and place while SDL reports
    // the mode's, and every pointer position is mapped through the wrong
    // rectangle. The caller places the borderless window itself.
    VideoMode current;
    if (GetCurrentVideoMode(current) && SameMode(current, mode))
        return true;
    if (SDL_SetWindowDisplayMode(sdlWindow, &sdlMode) != 0)
        return false;
    return SDL_SetWindowFullscreen(sdlWindow, SDL_WINDOW_FULLSCREEN) == 0;
}

bool LeaveFullScreenMode(void* window)
{
    SDL_Window* sdlWindow = static_cast<SDL_Window*>(window);
    if (!sdlWindow)
        return false;
    return SDL_SetWindowFullscreen(sdlWindow, 0) == 0;
}

} // namespace PAL
