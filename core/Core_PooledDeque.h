#pragma once

// A double-ended queue whose blocks come from the engine's pool: a queue
// used first in, first out (free slot lists) drops a block at its front as
// often as it takes one at its back, and the pool hands the same blocks back
// instead of the system heap.

#include "Core_MemoryPool.h"

#include <deque>

namespace Core
{
    template <class T>
    using PooledDeque = std::deque<T, PoolAllocator<T>>;
}
