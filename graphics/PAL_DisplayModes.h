#pragma once

// The display-mode side of the platform layer: the modes of the main
// display, the mode in force, and full-screen mode changes of a window.

#include <vector>

namespace PAL {

struct VideoMode {
    int width = 0;
    int height = 0;
    int bitsPerPixel = 0;
    int refreshRate = 0;
};

// Every mode the main display offers, in the platform's order.
std::vector<VideoMode> ListVideoModes();

// The mode the main display runs in now; false when it cannot be read.
bool GetCurrentVideoMode(VideoMode& mode);

// Puts the window in exclusive full screen in the given mode (which must be
// one of ListVideoModes); false when the platform refuses. When the display
// already runs in that mode nothing changes and the window keeps its own
// size and place.
bool EnterFullScreenMode(void* window, const VideoMode& mode);

// Returns the window from full screen to the desktop's mode.
bool LeaveFullScreenMode(void* window);

} // namespace PAL
