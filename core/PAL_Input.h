#pragma once

// The platform layer's keyboard and mouse: the virtual keys' states, the
// cursor's position, the buttons a window receives and the system cursor.

#include <cstdint>

namespace PAL {

constexpr uint8_t KeyHeldBit = 0x80;
constexpr uint8_t KeyToggledBit = 0x01;

// The state of the 256 virtual keys at once: bit 7 = held, bit 0 = toggled
// (caps, num and scroll lock). Mouse buttons are folded in (virtual keys 1
// left, 2 right, 4 middle, 5 and 6 the extra buttons) while a window of the
// program has the mouse. Keys with no counterpart here read as up. A key or
// button that went down since the last read reads as held even when it is
// up again (PAL_PressLatch.h), however short the press.
void ReadKeyboardState(uint8_t state[256]);

// Whether a lock key (virtual key 0x14, 0x90 or 0x91) is toggled on.
bool IsKeyToggled(int virtualKey);

// The virtual key of an SDL scancode (num lock decides what the numeric pad
// gives), or 0 when there is none.
int GetVirtualKeyOfScancode(int scancode, bool numLock);

// Cursor in screen pixels, wherever it is, as the display server has it
// now: every motion counts, a device's absolute or relative motion and warps
// alike. Asked through the connection of the window (a native window,
// PAL::Window::GetHandle); null stands for whichever window of the program has
// the mouse or the keyboard.
void ReadCursorPosition(void* window, int& x, int& y);
// The three buttons (0 left, 1 middle, 2 right) as the window (a native
// window, PAL::Window::GetHandle) receives them: all up unless it has the
// mouse or holds it captured, so that clicks on other windows are not taken.
// Null stands for whichever window of the program has the mouse. A button
// that went down over the window (any window of the program for null) since
// the last read reads as held even when it is up again.
void ReadMouseButtons(void* window, bool held[3]);
void SetCursorPosition(int x, int y);

void ShowSystemCursor(bool show);
bool IsSystemCursorShowing();

// The client area of a native window (PAL::Window::GetHandle): its top-left
// in screen pixels and its size. False for a null or unknown window.
bool GetClientRect(void* window, int& x, int& y, int& width, int& height);

} // namespace PAL
