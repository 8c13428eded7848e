#include "PAL_PressLatch.h"

#include <SDL.h>

#include <algorithm>
#include <bitset>
#include <mutex>
#include <utility>
#include <vector>

namespace PAL {
namespace {

static_assert(LatchedScancodeCount == SDL_NUM_SCANCODES);

// SDL calls an event watch on the thread that queues the event: the pump's
// thread for the window system's events, any thread that pushes one.
struct Latches {
    std::mutex lock;
    std::bitset<LatchedScancodeCount> keys;
    ButtonBits keyboardButtons = 0;
    // Per window id, in the order the windows were first pressed on.
    std::vector<std::pair<Uint32, ButtonBits>> windowButtons;
};

Latches& TheLatches()
{
    static Latches latches;
    return latches;
}

void LatchKey(const SDL_KeyboardEvent& key)
{
    if (key.repeat != 0 || key.keysym.scancode < 0 || key.keysym.scancode >= LatchedScancodeCount)
        return;
    Latches& latches = TheLatches();
    const std::lock_guard<std::mutex> guard(latches.lock);
    latches.keys.set(static_cast<std::size_t>(key.keysym.scancode));
}

void LatchButton(const SDL_MouseButtonEvent& button)
{
    if (button.button < 1 || button.button > 32)
        return;
    const ButtonBits bit = SDL_BUTTON(button.button);
    Latches& latches = TheLatches();
    const std::lock_guard<std::mutex> guard(latches.lock);
    latches.keyboardButtons |= bit;
    auto window = std::find_if(latches.windowButtons.begin(), latches.windowButtons.end(),
                               [&](const auto& entry) { return entry.first == button.windowID; });
    if (window != latches.windowButtons.end())
        window->second |= bit;
    else
        latches.windowButtons.emplace_back(button.windowID, bit);
}

int WatchEvent(void* /*unused*/, SDL_Event* event)
{
    if (event->type == SDL_KEYDOWN)
        LatchKey(event->key);
    else if (event->type == SDL_MOUSEBUTTONDOWN)
        LatchButton(event->button);
    return 1;
}

} // namespace

void WatchPresses()
{
    // SDL forgets its watches when its event loop stops (the video's last
    // stop); removing first keeps a watch that survived from doubling.
    SDL_DelEventWatch(&WatchEvent, nullptr);
    SDL_AddEventWatch(&WatchEvent, nullptr);
}

void DropPresses()
{
    Latches& latches = TheLatches();
    const std::lock_guard<std::mutex> guard(latches.lock);
    latches.keys.reset();
    latches.keyboardButtons = 0;
    latches.windowButtons.clear();
}

void TakeKeyPresses(uint8_t latched[LatchedScancodeCount])
{
    Latches& latches = TheLatches();
    const std::lock_guard<std::mutex> guard(latches.lock);
    for (int scancode = 0; scancode < LatchedScancodeCount; ++scancode)
        latched[scancode] = latches.keys.test(static_cast<std::size_t>(scancode)) ? 1 : 0;
    latches.keys.reset();
}

ButtonBits TakeKeyboardButtonPresses()
{
    Latches& latches = TheLatches();
    const std::lock_guard<std::mutex> guard(latches.lock);
    return std::exchange(latches.keyboardButtons, 0);
}

ButtonBits TakeWindowButtonPresses(uint32_t windowId)
{
    Latches& latches = TheLatches();
    const std::lock_guard<std::mutex> guard(latches.lock);
    ButtonBits taken = 0;
    std::erase_if(latches.windowButtons, [&](const auto& entry) {
        if (windowId != 0 && entry.first != windowId)
            return false;
        taken |= entry.second;
        return true;
    });
    return taken;
}

} // namespace PAL
