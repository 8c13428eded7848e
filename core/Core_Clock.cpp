/*
 * GetTime calls through one atomic function pointer that SetTimeSource swaps, so threads may read
 * the time while another changes the source.
 */
#include "Core_Clock.h"

#include "PAL_Clock.h"

#include <atomic>
#include <cmath>

namespace Core
{
    namespace
    {
        // Never null, from its initial value onward, so GetTime calls it unchecked.
        std::atomic<TimeSource> timeSource{&GetPerformanceCounterTime};
    }

    double GetPerformanceCounterTime()
    {
        return PAL::GetMonotonicMilliseconds();
    }

    double GetMultimediaTime()
    {
        return std::floor(GetPerformanceCounterTime());
    }

    double GetTime()
    {
        return timeSource.load(std::memory_order_relaxed)();
    }

    void SetTimeSource(TimeSource source)
    {
        timeSource.store(source != nullptr ? source : &GetPerformanceCounterTime);
    }

    TimeSource GetTimeSource()
    {
        return timeSource.load();
    }
}
