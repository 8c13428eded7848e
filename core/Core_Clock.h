#pragma once

// The engine clock: milliseconds since an arbitrary origin, as a double.

namespace Core
{
    using TimeSource = double (*)();

    // Milliseconds through the chosen source; usable from any thread.
    double GetTime();

    // The high-resolution source (the monotonic clock).
    double GetPerformanceCounterTime();

    // The coarse source: whole milliseconds of the monotonic clock.
    double GetMultimediaTime();

    // The start-up chooses the source once. Until then (and after a null
    // is set) the high-resolution source is used, so the clock never fails.
    void SetTimeSource(TimeSource source);
    TimeSource GetTimeSource();
}
