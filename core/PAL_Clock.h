#pragma once

// The platform's monotonic clock, which the engine clock reads
// (Core_Clock.h).

namespace PAL
{
    // Milliseconds of the monotonic clock since an arbitrary origin; 0 when
    // the clock cannot be read.
    double GetMonotonicMilliseconds();

    // Whether the monotonic clock can be read.
    bool HasMonotonicClock();
}
