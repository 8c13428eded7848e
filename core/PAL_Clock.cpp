/*
 * Reads the system's monotonic clock as fractional milliseconds and tells whether it can be read.
 */
#include "PAL_Clock.h"

#include <ctime>

namespace PAL
{
    double GetMonotonicMilliseconds()
    {
        timespec now{};
        clock_gettime(CLOCK_MONOTONIC, &now);
        // 2 s and 500000 ns give 2000.5.
        return static_cast<double>(now.tv_sec) * 1000.0 + static_cast<double>(now.tv_nsec) / 1000000.0;
    }

    bool HasMonotonicClock()
    {
        timespec now{};
        return clock_gettime(CLOCK_MONOTONIC, &now) == 0;
    }
}
