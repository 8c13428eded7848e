#pragma once

// Asking the memory for an object's lines before they are read. A pass over
// a large set of objects linked by pointers waits on one cache miss after
// another; asked for ahead, the misses overlap with the work on the objects
// before. Asking is only a hint: it never faults, whatever the address.

#include <cstddef>
#include <cstdint>

namespace Core
{
    constexpr std::size_t CacheLineBytes = 64;

    // The lines that hold the bytes [object, object + bytes).
    inline void PrefetchLines(const void* object, std::size_t bytes)
    {
        if (bytes == 0)
            return;
        const auto first = reinterpret_cast<std::uintptr_t>(object) & ~std::uintptr_t{CacheLineBytes - 1};
        const auto end = reinterpret_cast<std::uintptr_t>(object) + bytes;
        for (std::uintptr_t line = first; line < end; line += CacheLineBytes)
            __builtin_prefetch(reinterpret_cast<const void*>(line));
    }
}
