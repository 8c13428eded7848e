#include "PAL_Input.h"

#include "PAL_PressLatch.h"
#include "PAL_ServerPointer.h"
#include "PAL_Video.h"

#include <SDL.h>

#include <cstring>

namespace PAL {
namespace {

struct ScancodeKey {
    SDL_Scancode scancode;
    uint8_t virtualKey;
};

// Keys that mean the same whatever the lock state.
constexpr ScancodeKey FixedKeys[] = {
    {SDL_SCANCODE_BACKSPACE, 0x08}, {SDL_SCANCODE_TAB, 0x09}, {SDL_SCANCODE_CLEAR, 0x0C},
    {SDL_SCANCODE_RETURN, 0x0D}, {SDL_SCANCODE_KP_ENTER, 0x0D}, {SDL_SCANCODE_PAUSE, 0x13},
    {SDL_SCANCODE_CAPSLOCK, 0x14}, {SDL_SCANCODE_ESCAPE, 0x1B}, {SDL_SCANCODE_SPACE, 0x20},
    {SDL_SCANCODE_PAGEUP, 0x21}, {SDL_SCANCODE_PAGEDOWN, 0x22}, {SDL_SCANCODE_END, 0x23},
    {SDL_SCANCODE_HOME, 0x24}, {SDL_SCANCODE_LEFT, 0x25}, {SDL_SCANCODE_UP, 0x26},
    {SDL_SCANCODE_RIGHT, 0x27}, {SDL_SCANCODE_DOWN, 0x28}, {SDL_SCANCODE_SELECT, 0x29},
    {SDL_SCANCODE_EXECUTE, 0x2B}, {SDL_SCANCODE_PRINTSCREEN, 0x2C}, {SDL_SCANCODE_INSERT, 0x2D},
    {SDL_SCANCODE_DELETE, 0x2E}, {SDL_SCANCODE_HELP, 0x2F},
    {SDL_SCANCODE_LGUI, 0x5B}, {SDL_SCANCODE_RGUI, 0x5C}, {SDL_SCANCODE_APPLICATION, 0x5D},
    {SDL_SCANCODE_SLEEP, 0x5F},
    {SDL_SCANCODE_KP_MULTIPLY, 0x6A}, {SDL_SCANCODE_KP_PLUS, 0x6B}, {SDL_SCANCODE_KP_MINUS, 0x6D},
    {SDL_SCANCODE_KP_DIVIDE, 0x6F},
    {SDL_SCANCODE_NUMLOCKCLEAR, 0x90}, {SDL_SCANCODE_SCROLLLOCK, 0x91},
    {SDL_SCANCODE_LSHIFT, 0xA0}, {SDL_SCANCODE_RSHIFT, 0xA1}, {SDL_SCANCODE_LCTRL, 0xA2},
    {SDL_SCANCODE_RCTRL, 0xA3}, {SDL_SCANCODE_LALT, 0xA4}, {SDL_SCANCODE_RALT, 0xA5},
    {SDL_SCANCODE_AC_BACK, 0xA6}, {SDL_SCANCODE_AC_FORWARD, 0xA7}, {SDL_SCANCODE_AC_REFRESH, 0xA8},
    {SDL_SCANCODE_AC_STOP, 0xA9}, {SDL_SCANCODE_AC_SEARCH, 0xAA}, {SDL_SCANCODE_AC_BOOKMARKS, 0xAB},
    {SDL_SCANCODE_AC_HOME, 0xAC}, {SDL_SCANCODE_MUTE, 0xAD}, {SDL_SCANCODE_VOLUMEDOWN, 0xAE},
    {SDL_SCANCODE_VOLUMEUP, 0xAF}, {SDL_SCANCODE_AUDIONEXT, 0xB0}, {SDL_SCANCODE_AUDIOPREV, 0xB1},
    {SDL_SCANCODE_AUDIOSTOP, 0xB2}, {SDL_SCANCODE_AUDIOPLAY, 0xB3}, {SDL_SCANCODE_MAIL, 0xB4},
    {SDL_SCANCODE_MEDIASELECT, 0xB5}, {SDL_SCANCODE_APP1, 0xB6}, {SDL_SCANCODE_APP2, 0xB7},
    {SDL_SCANCODE_SEMICOLON, 0xBA}, {SDL_SCANCODE_EQUALS, 0xBB}, {SDL_SCANCODE_COMMA, 0xBC},
    {SDL_SCANCODE_MINUS, 0xBD}, {SDL_SCANCODE_PERIOD, 0xBE}, {SDL_SCANCODE_SLASH, 0xBF},
    {SDL_SCANCODE_GRAVE, 0xC0}, {SDL_SCANCODE_LEFTBRACKET, 0xDB}, {SDL_SCANCODE_BACKSLASH, 0xDC},
    {SDL_SCANCODE_RIGHTBRACKET, 0xDD}, {SDL_SCANCODE_APOSTROPHE, 0xDE},
    {SDL_SCANCODE_NONUSBACKSLASH, 0xE2},
};

// The numeric pad: digits with num lock on, navigation keys with it off.
struct PadKey {
    SDL_Scancode scancode;
    uint8_t withNumLock;
    uint8_t withoutNumLock;
};

constexpr PadKey PadKeys[] = {
    {SDL_SCANCODE_KP_0, 0x60, 0x2D}, {SDL_SCANCODE_KP_1, 0x61, 0x23}, {SDL_SCANCODE_KP_2, 0x62, 0x28},
    {SDL_SCANCODE_KP_3, 0x63, 0x22}, {SDL_SCANCODE_KP_4, 0x64, 0x25}, {SDL_SCANCODE_KP_5, 0x65, 0x0C},
    {SDL_SCANCODE_KP_6, 0x66, 0x27}, {SDL_SCANCODE_KP_7, 0x67, 0x24}, {SDL_SCANCODE_KP_8, 0x68, 0x26},
    {SDL_SCANCODE_KP_9, 0x69, 0x21}, {SDL_SCANCODE_KP_PERIOD, 0x6E, 0x2E},
};

int GetRangedVirtualKey(int scancode)
{
    if (scancode >= SDL_SCANCODE_A && scancode <= SDL_SCANCODE_Z)
        return 0x41 + (scancode - SDL_SCANCODE_A);
    if (scancode >= SDL_SCANCODE_1 && scancode <= SDL_SCANCODE_9)
        return 0x31 + (scancode - SDL_SCANCODE_1);
    if (scancode == SDL_SCANCODE_0)
        return 0x30;
    if (scancode >= SDL_SCANCODE_F1 && scancode <= SDL_SCANCODE_F12)
        return 0x70 + (scancode - SDL_SCANCODE_F1);
    if (scancode >= SDL_SCANCODE_F13 && scancode <= SDL_SCANCODE_F24)
        return 0x7C + (scancode - SDL_SCANCODE_F13);
    return 0;
}

void Hold(uint8_t state[256], int virtualKey)
{
    state[virtualKey] |= KeyHeldBit;
}

// The generic shift, control and alt keys follow either side.
void FoldSides(uint8_t state[256])
{
    if ((state[0xA0] | state[0xA1]) & KeyHeldBit)
        Hold(state, 0x10);
    if ((state[0xA2] | state[0xA3]) & KeyHeldBit)
        Hold(state, 0x11);
    if ((state[0xA4] | state[0xA5]) & KeyHeldBit)
        Hold(state, 0x12);
}

// Buttons count only while they belong to the window: it has the mouse, or it
// holds it captured (a drag that began inside and left the window). SDL's
// own button state follows only the presses its windows received, so a press
// that began over another window and moved in is not taken either. A null
// window stands for whichever window of the program has the mouse.
Uint32 ReadOwnButtons(void* window)
{
    if (!IsVideoRunning())
        return 0;
    SDL_Window* focus = SDL_GetMouseFocus();
    SDL_Window* native = window != nullptr ? static_cast<SDL_Window*>(window) : focus;
    if (native == nullptr)
        return 0;
    const bool captured = (SDL_GetWindowFlags(native) & SDL_WINDOW_MOUSE_CAPTURE) != 0;
    if (focus != native && !captured)
        return 0;
    return SDL_GetMouseState(nullptr, nullptr);
}

// A press that came and went since the last read counts as held: the
// window had the mouse when it went down.
void FoldMouseButtons(uint8_t state[256])
{
    const Uint32 buttons = ReadOwnButtons(nullptr) | TakeKeyboardButtonPresses();
    if (buttons & SDL_BUTTON_LMASK)
        Hold(state, 0x01);
    if (buttons & SDL_BUTTON_RMASK)
        Hold(state, 0x02);
    if (buttons & SDL_BUTTON_MMASK)
        Hold(state, 0x04);
    if (buttons & SDL_BUTTON_X1MASK)
        Hold(state, 0x05);
    if (buttons & SDL_BUTTON_X2MASK)
        Hold(state, 0x06);
}

// The presses the window took since the last read (any window of the
// program for null): a press goes only to the window it was made over.
Uint32 TakeButtonPressesOf(void* window)
{
    if (!IsVideoRunning())
        return 0;
    const Uint32 windowId = window != nullptr ? SDL_GetWindowID(static_cast<SDL_Window*>(window)) : 0;
    if (window != nullptr && windowId == 0)
        return 0;
    return TakeWindowButtonPresses(windowId);
}

void FoldToggles(uint8_t state[256])
{
    const SDL_Keymod mods = SDL_GetModState();
    if (mods & KMOD_CAPS)
        state[0x14] |= KeyToggledBit;
    if (mods & KMOD_NUM)
        state[0x90] |= KeyToggledBit;
    if (mods & KMOD_SCROLL)
        state[0x91] |= KeyToggledBit;
}

} // namespace

int GetVirtualKeyOfScancode(int scancode, bool numLock)
{
    if (const int ranged = GetRangedVirtualKey(scancode))
        return ranged;
    for (const PadKey& key : PadKeys) {
        if (key.scancode == scancode)
            return numLock ? key.withNumLock : key.withoutNumLock;
    }
    for (const ScancodeKey& key : FixedKeys) {
        if (key.scancode == scancode)
            return key.virtualKey;
    }
    return 0;
}

void ReadKeyboardState(uint8_t state[256])
{
    std::memset(state, 0, 256);
    if (IsVideoRunning())
        SDL_PumpEvents();  // brings the key state up to date
    FoldToggles(state);
    const bool numLock = (state[0x90] & KeyToggledBit) != 0;

    // A key that went down and up again since the last read counts as held.
    uint8_t latched[LatchedScancodeCount];
    TakeKeyPresses(latched);
    int count = 0;
    const Uint8* keys = SDL_GetKeyboardState(&count);
    if (keys == nullptr)
        count = 0;
    for (int scancode = 0; scancode < LatchedScancodeCount; ++scancode) {
        const bool down = (scancode < count && keys[scancode] != 0) || latched[scancode] != 0;
        if (!down)
            continue;
        const int virtualKey = GetVirtualKeyOfScancode(scancode, numLock);
        if (virtualKey > 0 && virtualKey < 256)
            Hold(state, virtualKey);
    }
    FoldSides(state);
    FoldMouseButtons(state);
}

bool IsKeyToggled(int virtualKey)
{
    const SDL_Keymod mods = SDL_GetModState();
    switch (virtualKey) {
    case 0x14: return (mods & KMOD_CAPS) != 0;
    case 0x90: return (mods & KMOD_NUM) != 0;
    case 0x91: return (mods & KMOD_SCROLL) != 0;
    default: return false;
    }
}

void ReadCursorPosition(void* window, int& x, int& y)
{
    x = 0;
    y = 0;
    // Once the video subsystem has run and stopped, SDL would still call
    // into its driver here.
    if (!IsVideoRunning())
        return;
    void* asked = window;
    if (asked == nullptr)
        asked = SDL_GetMouseFocus();
    if (asked == nullptr)
        asked = SDL_GetKeyboardFocus();
    // SDL's global state follows raw device motion only: a warp, such as
    // remote desktops make, leaves it behind. It serves where the server
    // cannot be asked.
    if (!QueryServerPointer(asked, x, y))
        SDL_GetGlobalMouseState(&x, &y);
}

void ReadMouseButtons(void* window, bool held[3])
{
    if (IsVideoRunning())
        SDL_PumpEvents();  // brings the button state up to date
    const Uint32 buttons = ReadOwnButtons(window) | TakeButtonPressesOf(window);
    held[0] = (buttons & SDL_BUTTON_LMASK) != 0;
    held[1] = (buttons & SDL_BUTTON_MMASK) != 0;
    held[2] = (buttons & SDL_BUTTON_RMASK) != 0;
}

void SetCursorPosition(int x, int y)
{
    if (IsVideoRunning())
        SDL_WarpMouseGlobal(x, y);
}

void ShowSystemCursor(bool show)
{
    SDL_ShowCursor(show ? SDL_ENABLE : SDL_DISABLE);
}

bool IsSystemCursorShowing()
{
    return SDL_ShowCursor(SDL_QUERY) == SDL_ENABLE;
}

bool GetClientRect(void* window, int& x, int& y, int& width, int& height)
{
    x = y = width = height = 0;
    if (window == nullptr || !IsVideoRunning())
        return false;
    SDL_Window* native = static_cast<SDL_Window*>(window);
    SDL_GetWindowPosition(native, &x, &y);
    SDL_GetWindowSize(native, &width, &height);
    return true;
}

} // namespace PAL
