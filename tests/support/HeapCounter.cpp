/*
 * Stands in for the C allocation functions of the program it is linked into: each replacement
 * calls Count and passes the request on to glibc. Start clears the total and arms the calling
 * thread, and Stop disarms it and returns the total, so both must run on the same thread. Where
 * COUNTS_HEAP is 0 the replacements are left out and Stop returns 0.
 */
#include "HeapCounter.h"

#include <atomic>
#include <cerrno>
#include <cstddef>

#if defined(__SANITIZE_ADDRESS__)
#define COUNTS_HEAP 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define COUNTS_HEAP 0
#endif
#endif
#ifndef COUNTS_HEAP
#define COUNTS_HEAP 1
#endif

namespace
{
    // Only the thread that started counting counts: the sound engine's and
    // the driver's threads run beside the frame.
    thread_local bool counting = false;
    std::atomic<uint64_t> allocations{0};

    inline void Count()
    {
        if (counting)
            allocations.fetch_add(1, std::memory_order_relaxed);
    }
}

namespace Testing::HeapCounter
{
    bool IsAvailable() { return COUNTS_HEAP != 0; }

    void Start()
    {
        // A second Start without a Stop drops what was counted so far.
        allocations.store(0);
        counting = true;
    }

    uint64_t Stop()
    {
        counting = false;
        return allocations.load();
    }
}

#if COUNTS_HEAP
// glibc's own entry points, which the definitions below stand in front of.
extern "C"
{
    void* __libc_malloc(std::size_t size);
    void* __libc_calloc(std::size_t count, std::size_t size);
    void* __libc_realloc(void* block, std::size_t size);
    void* __libc_memalign(std::size_t alignment, std::size_t size);

    void* malloc(std::size_t size)
    {
        Count();
        return __libc_malloc(size);
    }

    void* calloc(std::size_t count, std::size_t size)
    {
        Count();
        return __libc_calloc(count, size);
    }

    void* realloc(void* block, std::size_t size)
    {
        // Each call counts once, even when glibc resizes the block in place.
        Count();
        return __libc_realloc(block, size);
    }

    void* aligned_alloc(std::size_t alignment, std::size_t size)
    {
        Count();
        return __libc_memalign(alignment, size);
    }

    int posix_memalign(void** result, std::size_t alignment, std::size_t size)
    {
        Count();
        // Failure is told by the return value; *result is written only on success.
        void* block = __libc_memalign(alignment, size);
        if (block == nullptr)
            return ENOMEM;
        *result = block;
        return 0;
    }
}
#endif
