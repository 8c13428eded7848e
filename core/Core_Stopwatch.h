#pragma once

// A stopwatch on the engine clock. Start leaves a running stopwatch alone;
// Reset stops it and zeroes it; nothing else stops it.

namespace Core
{
    class Stopwatch
    {
    public:
        void Start();
        void Reset();
        double GetElapsed() const;  // milliseconds
        bool IsRunning() const { return running; }

    private:
        double start = 0.0;
        double stop = 0.0;
        bool running = false;
    };
}
