/*
 * Times an interval in milliseconds by the engine clock: GetElapsed reads live while running and
 * gives 0 after Reset.
 */
#include "Core_Stopwatch.h"

#include "Core_Clock.h"

namespace Core
{
    void Stopwatch::Start()
    {
        if (running)
            return;
        running = true;
        start = GetTime();
    }

    void Stopwatch::Reset()
    {
        start = 0.0;
        stop = 0.0;
        running = false;
    }

    double Stopwatch::GetElapsed() const
    {
        if (running)
            return GetTime() - start;
        return stop - start;
    }
}
