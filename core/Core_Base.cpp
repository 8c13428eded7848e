#include "Core_Base.h"

#include "Core_MemoryPool.h"

#include <cstdlib>

namespace Core
{
    void* Base::operator new(std::size_t size)
    {
        return AllocateBlock(size);
    }

    void* Base::operator new(std::size_t size, const char*, int)
    {
        return AllocateBlock(size);
    }

    void Base::operator delete(void* block, std::size_t size) noexcept
    {
        FreeBlock(block, size);
    }

    void Base::operator delete([[maybe_unused]] void* block, const char*, int) noexcept
    {
#if defined(MARROW_SANITIZE)
        std::free(block);  // blocks are plain heap blocks in this build
#else
        // The size is unknown here; the block stays with the pool.
        AllocatorLock lock;
#endif
    }
}

// The system heap through the standard operators, so that every checker sees
// matching allocation and release calls.
void* operator new(std::size_t size, const char*, int)
{
    return ::operator new(size);
}

void* operator new[](std::size_t size, const char*, int)
{
    return ::operator new[](size);
}

void operator delete(void* block, const char*, int) noexcept
{
    ::operator delete(block);
}

void operator delete[](void* block, const char*, int) noexcept
{
    ::operator delete[](block);
}
