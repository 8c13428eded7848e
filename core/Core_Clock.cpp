#include "Core_Clock.h"

#include <atomic>
#include <cmath>
#include <ctime>

namespace Core
{
    namespace
    {
        std::atomic<TimeSource> timeSource{&GetPerformanceCounterTime};
    }

    double GetPerformanceCounterTime()
    {
        timespec now{};
        clock_gettime(CLOCK_MONOTONIC, &now);
        return static_cast<double>(now.tv_sec) * 1000.0 + static_cast<double>(now.tv_nsec) / 1000000.0;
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
