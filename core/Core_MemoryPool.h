#pragma once

// The pooled allocator: exact-size classes for blocks of 0 to 4095 bytes,
// each refilled 256 items at a time and kept until the process ends. Blocks of
// 4 KB up to 64 KB (a spawned effect's particle mesh) are rounded up to a
// whole kilobyte and kept on a free list per rounded size once freed, one
// block taken from the system heap at a time; larger blocks come from the
// system heap and go back to it. There is no header per block: a block must
// be freed with the size it was allocated with.
//
// Engine objects (Core::Base) and container storage (Core::PoolAllocator) both
// draw on the global pool through a small per-thread cache
// (Core_PoolThreadCache.h), which enters the pool in batches under the
// allocator lock. The lock is the allocator mutex that Core::Initializer
// installs; while none is installed a small internal spin lock keeps the pool
// from being entered by two threads at once.
//
// In a sanitizer build (MARROW_SANITIZE) the global entry points pass every
// block straight through to malloc and free, so that AddressSanitizer sees
// use-after-free, double free and leaks of pooled objects. A MemoryPool
// instance still pools, and poisons its free items for AddressSanitizer.

#include "Core_Base.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>

namespace PAL
{
    class ThreadManager;
    struct Mutex;
}

namespace Core
{
    class MemoryPool
    {
    public:
        static constexpr std::size_t SlotCount = 4096;     // sizes 0 .. 4095
        static constexpr std::size_t ItemsPerChunk = 256;
        static constexpr std::size_t LargeStep = 1024;
        static constexpr std::size_t LargeLimit = 64 * 1024;   // the largest block kept
        static constexpr std::size_t LargeClassCount = (LargeLimit - SlotCount) / LargeStep + 1;

        struct Chunk
        {
            unsigned char* memory;
            Chunk* next;
        };

        struct SizeClass
        {
            Chunk* chunks = nullptr;      // newest first
            void* freeList = nullptr;     // each free item starts with the next one's address
            std::size_t itemSize = 0;     // the slot's size, but at least a pointer's size
            std::size_t itemsPerChunk = ItemsPerChunk;
        };

        MemoryPool();
        ~MemoryPool();
        MemoryPool(const MemoryPool&) = delete;
        MemoryPool& operator=(const MemoryPool&) = delete;

        // The process-wide pool, created on first use; its exit handler frees
        // it. After that it is not created again (GetInstance answers null).
        static MemoryPool* GetInstance();
        static MemoryPool* CreateInstance();
        static void DestroyInstance();
        // Whether the process-wide pool's exit handler has run.
        static bool IsDestroyed();

        // Null when the system heap has no more memory.
        void* Allocate(std::size_t size);
        void Free(void* block, std::size_t size);

        // Free items carry the next free item's address in their first bytes.
        // Items of odd sizes are not aligned for a pointer, hence memcpy.
        static void* ReadLink(const void* item)
        {
            void* next;
            std::memcpy(&next, item, sizeof next);
            return next;
        }

        static void WriteLink(void* item, void* next) { std::memcpy(item, &next, sizeof next); }

        // Introspection: the size class of a slot (null until first used) and
        // the number of chunks it holds.
        const SizeClass* GetSizeClass(std::size_t size) const;
        std::size_t GetChunkCount(std::size_t size) const;
        // The freed blocks kept for the large size class that a block of
        // that size falls in (0 for sizes the pool does not keep).
        std::size_t GetFreeLargeBlockCount(std::size_t size) const;

    private:
        SizeClass* GetOrCreateSizeClass(std::size_t size);
        static bool AddChunk(SizeClass& sizeClass);
        void* AllocateLarge(std::size_t size);
        void FreeLarge(void* block, std::size_t size);

        SizeClass** slots;
        void* largeFreeLists[LargeClassCount] = {};
    };

    // The allocator lock. The mutex is created through the allocator's thread
    // manager and installed by the first Core::Initializer, which removes it
    // at the end.
    PAL::ThreadManager& GetAllocatorThreadManager();
    void SetAllocatorMutex(PAL::Mutex* mutex);
    PAL::Mutex* GetAllocatorMutex();
    void LockAllocator();
    void UnlockAllocator();

    // Locks the allocator for its lifetime and unlocks exactly what it locked.
    class AllocatorLock
    {
    public:
        AllocatorLock();
        ~AllocatorLock();
        AllocatorLock(const AllocatorLock&) = delete;
        AllocatorLock& operator=(const AllocatorLock&) = delete;

    private:
        PAL::Mutex* mutex;
    };

    // A block from the global pool under the allocator lock; throws
    // Core::BadAllocation when none can be had. Free ignores a null block.
    void* AllocateBlock(std::size_t size);
    void FreeBlock(void* block, std::size_t size) noexcept;

    // The allocator of the engine's containers: blocks of exactly the
    // container's byte count, returned with the same count.
    template <class T>
    class PoolAllocator
    {
    public:
        using value_type = T;
        static_assert(alignof(T) <= alignof(std::max_align_t), "over-aligned types are not pooled");

        PoolAllocator() noexcept = default;
        template <class U>
        PoolAllocator(const PoolAllocator<U>&) noexcept {}

        T* allocate(std::size_t count)
        {
            if (count > std::numeric_limits<std::size_t>::max() / sizeof(T))
                throw BadAllocation();
            return static_cast<T*>(AllocateBlock(count * sizeof(T)));
        }

        void deallocate(T* block, std::size_t count) noexcept { FreeBlock(block, count * sizeof(T)); }

        template <class U>
        bool operator==(const PoolAllocator<U>&) const noexcept { return true; }
    };
}
