#pragma once

// A per-thread cache in front of the global pool: each thread keeps a
// free list per size, so that most allocations and releases of small blocks
// take no lock at all. A cache refills from the pool and gives blocks back to
// it in batches, under the allocator lock; a thread's cache returns all its
// blocks to the pool when the thread ends. Not used in sanitizer builds,
// where every block is its own heap block.

#include <cstddef>

namespace Core
{
    namespace PoolThreadCache
    {
        // A block of a pooled size (below MemoryPool::SlotCount) from this
        // thread's cache. False when the thread has no cache (it is ending,
        // or the pool is gone): the caller then goes to the pool itself.
        // When true, block is null only if the pool has no memory left.
        bool Allocate(std::size_t size, void*& block);
        // Keeps a block of a pooled size in this thread's cache; false when
        // there is none, and the caller frees the block to the pool itself.
        bool Free(void* block, std::size_t size);
    }
}
