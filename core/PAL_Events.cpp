#include "PAL_Events.h"

#include "PAL_Video.h"
#include "PAL_Window.h"

#include <SDL.h>

namespace PAL {
namespace {

// The quit message is a flag, not a queue entry: posting it twice before it
// is taken still ends exactly one loop.
bool quitPending = false;

Window* FindWindow(Uint32 windowId)
{
    SDL_Window* native = SDL_GetWindowFromID(windowId);
    if (native == nullptr)
        return nullptr;
    return static_cast<Window*>(SDL_GetWindowData(native, "PAL::Window"));
}

void Dispatch(const SDL_Event& event)
{
    switch (event.type) {
    case SDL_QUIT:  // a signal asked the program to end
        PostQuit();
        break;
    case SDL_WINDOWEVENT:
        if (event.window.event == SDL_WINDOWEVENT_CLOSE) {
            if (Window* window = FindWindow(event.window.windowID))
                window->HandleCloseRequest();
        }
        break;
    default:
        // Keyboard and mouse are polled; the event only updates SDL's state.
        break;
    }
}

bool TakeQuit()
{
    if (!quitPending)
        return false;
    quitPending = false;
    return true;
}

} // namespace

bool PumpMessages()
{
    // A quit posted before this pump comes after the messages already queued;
    // one posted while dispatching stops the pump at once.
    const bool postedBefore = quitPending;
    if (IsVideoRunning()) {
        SDL_Event event;
        while (SDL_PollEvent(&event) != 0) {
            Dispatch(event);
            if (!postedBefore && TakeQuit())
                return false;
        }
    }
    return !TakeQuit();
}

void PostQuit()
{
    quitPending = true;
}

bool IsQuitPending()
{
    return quitPending;
}

} // namespace PAL
