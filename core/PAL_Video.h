#pragma once

// The platform layer's video subsystem, started on first use.

namespace PAL {

// Starts the video subsystem on first use (later calls only answer whether it
// runs). False when no display can be opened.
bool InitVideo();
bool IsVideoRunning();

} // namespace PAL
