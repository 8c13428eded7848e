// Compiles on its own: the window-system header brings Xlib's macros (None,
// Bool, Status, ...) that other files must not see.

#include "PAL_ServerPointer.h"

#include <SDL.h>
#include <SDL_syswm.h>

namespace PAL {

bool QueryServerPointer(void* window, int& x, int& y)
{
#if defined(SDL_VIDEO_DRIVER_X11)
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (window == nullptr || !SDL_GetWindowWMInfo(static_cast<SDL_Window*>(window), &info) ||
        info.subsystem != SDL_SYSWM_X11)
        return false;
    ::Window root = 0;
    ::Window child = 0;
    int rootX = 0;
    int rootY = 0;
    int windowX = 0;
    int windowY = 0;
    unsigned int buttons = 0;
    if (!XQueryPointer(info.info.x11.display, info.info.x11.window, &root, &child, &rootX, &rootY, &windowX,
                       &windowY, &buttons))
        return false;
    x = rootX;
    y = rootY;
    return true;
#else
    (void)window;
    (void)x;
    (void)y;
    return false;
#endif
}

} // namespace PAL
