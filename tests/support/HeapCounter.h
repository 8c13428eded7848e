#pragma once

// Counts the heap allocations a thread makes between Start and Stop: every
// call of malloc, calloc, realloc, aligned_alloc and posix_memalign (C++'s
// operator new and the engine's pool refills end there). Link
// HeapCounter.cpp into the test or benchmark. Under the address sanitizer,
// which owns malloc itself, nothing is counted and IsAvailable is false.

#include <cstdint>

namespace Testing
{
    namespace HeapCounter
    {
        bool IsAvailable();
        void Start();
        // The allocations since Start; counting stops.
        uint64_t Stop();
    }
}
