#include "PAL_Video.h"

#include <SDL.h>

namespace PAL {

bool InitVideo()
{
    // Closing the last window must reach the close callback, not quit behind
    // its back; signals still arrive as a quit. Set even when someone else
    // started the video subsystem: SDL reads them when the event comes.
    SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
    if (SDL_WasInit(SDL_INIT_VIDEO) != 0)
        return true;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        return false;
    // Keys are polled; no text composition is wanted.
    SDL_StopTextInput();
    return true;
}

bool IsVideoRunning()
{
    return SDL_WasInit(SDL_INIT_VIDEO) != 0;
}

} // namespace PAL
