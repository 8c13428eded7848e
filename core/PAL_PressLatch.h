#pragma once

// Presses taken from the window system's events, kept until the input
// readers take them. A key or button that goes down and comes up again
// between two reads leaves nothing in the held state the readers poll; the
// latch remembers that it went down, so that the next read sees it held.
//
// The keyboard's read and the mouse's read each have latches of their own:
// one never takes a press from the other.

#include <cstdint>

namespace PAL {

// The scancodes the key latch covers (SDL's count).
constexpr int LatchedScancodeCount = 512;

// Button bits of the latches: bit (n - 1) for SDL button n (1 left, 2 middle,
// 3 right, 4 and 5 the extra buttons), as SDL's own button masks.
using ButtonBits = uint32_t;

// Latches the presses of every event that enters the window system's queue
// from now on. Called whenever the video is asked for: the watch is never
// installed twice, and what it latched is kept.
void WatchPresses();
// Forgets every latched press (the video starts anew: what was pressed on
// a display before is no one's now).
void DropPresses();

// Sets latched[scancode] to 1 for every key that went down (not a repeat)
// since the last call, 0 for the others, and forgets them.
void TakeKeyPresses(uint8_t latched[LatchedScancodeCount]);
// The buttons that went down over any window of the program since the last
// call, for the keyboard's read; forgets them.
ButtonBits TakeKeyboardButtonPresses();
// The buttons that went down over the window (SDL's window id; 0 for any
// window of the program) since the last call, for the mouse's read;
// forgets them.
ButtonBits TakeWindowButtonPresses(uint32_t windowId);

} // namespace PAL
