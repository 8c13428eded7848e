#pragma once

// The platform layer's question to the display server for the pointer's
// position at this moment.

namespace PAL {

// Asks the display server where the pointer is at this moment, in screen
// pixels, through the connection of a native window (PAL::Window::GetHandle).
// False for a null window, a pointer on another screen, or a video driver
// without such a question.
bool QueryServerPointer(void* window, int& x, int& y);

} // namespace PAL
