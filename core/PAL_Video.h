#pragma once

// The platform layer's video subsystem, started on first use.

namespace PAL {

// Starts the video subsystem on first use (later calls only answer whether it
// runs). False when no display can be opened. A driver named by the user
// (SDL_VIDEODRIVER) is the one started; otherwise only a real display will
// do: X11 when DISPLAY names one, else Wayland when WAYLAND_DISPLAY does,
// never a driver that shows nothing. While it runs, the presses of the
// window system's events are latched for the input readers (PAL_PressLatch.h).
bool InitVideo();
bool IsVideoRunning();

// Why the last InitVideo failed, in one line; empty after a start.
const char* GetVideoFailure();

// Says in one line on stderr that no display could be opened, and what the
// program needs, then ends the process with a failure status. For programs
// that cannot run without a window.
[[noreturn]] void ExitWithoutDisplay();

} // namespace PAL
