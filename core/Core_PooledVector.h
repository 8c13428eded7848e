#pragma once

// A vector whose storage comes from the engine's pool: arrays of objects made
// and dropped during play (clones' meshes, effects, collision shapes and hit
// records) reuse pooled blocks instead of going to the system heap.

#include "Core_MemoryPool.h"

#include <vector>

namespace Core
{
    template <class T>
    using PooledVector = std::vector<T, PoolAllocator<T>>;
}
