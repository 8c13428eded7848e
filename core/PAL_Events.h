#pragma once

// The platform layer's message loop: pumping the window messages and the
// quit message that ends the frame loop.

namespace PAL {

// Dispatches every pending window message of the main thread. Returns false as
// soon as the quit message is taken (messages behind it stay queued), true
// when the queue is empty.
bool PumpMessages();

// Posts the quit message. Posting again before it is taken changes nothing:
// one quit ends one loop.
void PostQuit();

// Whether a quit message is waiting to be taken by PumpMessages.
bool IsQuitPending();

} // namespace PAL
