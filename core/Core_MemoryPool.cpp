/*
 * Serves blocks by size from free lists threaded through the free blocks themselves. Outside
 * sanitizer builds, AllocateBlock and FreeBlock offer sizes below SlotCount to the calling
 * thread's cache first, and otherwise enter the one global MemoryPool under the allocator lock.
 * The pool picks by size: an exact-size class refilled by whole chunks, a list of rounded large
 * blocks, or the system heap. The lock is the installed mutex or, without one, a spin lock. The
 * exit handler deletes the pool for good, so later allocations that reach the lock come from
 * malloc.
 */
#include "Core_MemoryPool.h"

#include "Core_PoolThreadCache.h"
#include "PAL_Thread.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

#if defined(MARROW_SANITIZE)
#include <sanitizer/asan_interface.h>
#endif

namespace Core
{
    namespace
    {
#if defined(MARROW_SANITIZE) && defined(__SANITIZE_ADDRESS__)
        // A free block is poisoned whole, link included. List code must therefore unpoison a block
        // before it reads the link, and poison it only after writing one.
        void Poison(void* block, std::size_t size) { ASAN_POISON_MEMORY_REGION(block, size); }
        void Unpoison(void* block, std::size_t size) { ASAN_UNPOISON_MEMORY_REGION(block, size); }
        bool IsPoisoned(void* block) { return __asan_address_is_poisoned(block) != 0; }
#else
        void Poison(void*, std::size_t) {}
        void Unpoison(void*, std::size_t) {}
        bool IsPoisoned(void*) { return false; }
#endif

        MemoryPool* globalPool = nullptr;
        // Set once under the allocator lock, and atomic because IsDestroyed reads it without that
        // lock.
        std::atomic<bool> globalPoolDestroyed{false};

        // Null selects the spin lock instead of a mutex.
        std::atomic<PAL::Mutex*> allocatorMutex{nullptr};
        std::atomic_flag spinLock = ATOMIC_FLAG_INIT;

        // The critical sections are a few pointer moves: spin briefly, then
        // give the holder the processor.
        void LockSpin()
        {
            int spins = 0;
            while (spinLock.test_and_set(std::memory_order_acquire))
            {
                // Waiting only reads the flag, so the cache line is not written by every waiter;
                // test_and_set is tried again once the flag looks clear. The first 63 rounds
                // pause, later ones yield.
                while (spinLock.test(std::memory_order_relaxed))
                {
                    if (++spins < 64)
                        __builtin_ia32_pause();
                    else
                        PAL::Yield();
                }
            }
        }

        void UnlockSpin()
        {
            spinLock.clear(std::memory_order_release);
        }

        bool IsLargePooled(std::size_t size)
        {
            return size >= MemoryPool::SlotCount && size <= MemoryPool::LargeLimit;
        }

        // The class of a kept large size, and the rounded size its blocks have.
        std::size_t LargeClass(std::size_t size)
        {
            // Rounds up, so a block is never smaller than its request: 4096 gives class 0, 5000
            // gives (904 + 1023) / 1024 = 1, and 65536 gives 60, the last index of largeFreeLists.
            return (size - MemoryPool::SlotCount + MemoryPool::LargeStep - 1) / MemoryPool::LargeStep;
        }

        std::size_t LargeClassBytes(std::size_t largeClass)
        {
            // The inverse of LargeClass at the top of each class: class 1 holds blocks of 5120
            // bytes, which fit requests from 4097 to 5120.
            return MemoryPool::SlotCount + largeClass * MemoryPool::LargeStep;
        }

        // A chunk starts on a page of its own (on a cache line of its own
        // when it is smaller than a page), so that the blocks one thread
        // takes from a fresh chunk share no page and no line with blocks
        // another thread took from the next one.
        unsigned char* AllocateChunkMemory(std::size_t bytes)
        {
            constexpr std::size_t Page = 4096;
            constexpr std::size_t Line = 64;
            const std::size_t alignment = bytes >= Page ? Page : Line;
            // aligned_alloc wants a size that is a multiple of the alignment. 256 items of 20
            // bytes make 5120, which becomes 8192 on a page boundary; 256 items of 8 bytes make
            // 2048 and need only a cache line.
            const std::size_t rounded = (bytes + alignment - 1) / alignment * alignment;
            return static_cast<unsigned char*>(std::aligned_alloc(alignment, rounded));
        }
    }

    MemoryPool::MemoryPool()
        : slots(static_cast<SizeClass**>(std::calloc(SlotCount, sizeof(SizeClass*))))
    {
    }

    MemoryPool::~MemoryPool()
    {
        if (slots == nullptr)
            return;
        for (std::size_t size = 0; size < SlotCount; ++size)
        {
            SizeClass* sizeClass = slots[size];
            if (sizeClass == nullptr)
                continue;
            for (Chunk* chunk = sizeClass->chunks; chunk != nullptr;)
            {
                Chunk* next = chunk->next;
                // The chunk goes back whole, including items still handed out, so no small block
                // of this pool may be used afterwards. Its free items are still poisoned, hence
                // the unpoisoning first.
                Unpoison(chunk->memory, sizeClass->itemSize * sizeClass->itemsPerChunk);
                std::free(chunk->memory);
                std::free(chunk);
                chunk = next;
            }
            delete sizeClass;
        }
        std::free(slots);
        for (std::size_t largeClass = 0; largeClass < LargeClassCount; ++largeClass)
        {
            for (void* block = largeFreeLists[largeClass]; block != nullptr;)
            {
                Unpoison(block, LargeClassBytes(largeClass));
                // The link lies inside the block, so it has to be read before the block is freed.
                // Only kept blocks are on these lists; large blocks still in use are heap blocks
                // of their own and outlive the pool.
                void* next = ReadLink(block);
                std::free(block);
                block = next;
            }
        }
    }

    MemoryPool* MemoryPool::GetInstance()
    {
        // globalPool is a plain pointer, so this check relies on the allocator lock, which
        // AllocateBlock and FreeBlock hold when they call here.
        if (globalPool == nullptr && !globalPoolDestroyed)
            CreateInstance();
        return globalPool;
    }

    // Called under the allocator lock, by the first allocation.
    MemoryPool* MemoryPool::CreateInstance()
    {
        if (globalPool != nullptr || globalPoolDestroyed)
            return globalPool;
        globalPool = new (std::nothrow) MemoryPool();
        // Registered only when a pool was really made. After a failure globalPool stays null, and
        // the next call tries again.
        if (globalPool != nullptr)
            std::atexit(&MemoryPool::DestroyInstance);
        return globalPool;
    }

    void MemoryPool::DestroyInstance()
    {
        AllocatorLock lock;
        delete globalPool;
        globalPool = nullptr;
        globalPoolDestroyed.store(true, std::memory_order_relaxed);
    }

    bool MemoryPool::IsDestroyed()
    {
        return globalPoolDestroyed.load(std::memory_order_relaxed);
    }

    void* MemoryPool::Allocate(std::size_t size)
    {
        if (IsLargePooled(size))
            return AllocateLarge(size);
        // Sizes from 4096 to 65536 have already left above, so only larger ones get here.
        if (size >= SlotCount)
            return std::malloc(size);
        SizeClass* sizeClass = GetOrCreateSizeClass(size);
        if (sizeClass == nullptr)
            return nullptr;
        // A chunk is added only when the list has run dry; if that fails, the class is left as it
        // was and the caller gets null.
        if (sizeClass->freeList == nullptr && !AddChunk(*sizeClass))
            return nullptr;
        void* item = sizeClass->freeList;
        // Must come before ReadLink, since the link sits in the item's own poisoned bytes.
        Unpoison(item, sizeClass->itemSize);
        sizeClass->freeList = ReadLink(item);
        return item;
    }

    void MemoryPool::Free(void* block, std::size_t size)
    {
        if (block == nullptr)
            return;
        if (IsLargePooled(size))
        {
            FreeLarge(block, size);
            return;
        }
        if (size >= SlotCount)
        {
            std::free(block);
            return;
        }
        SizeClass* sizeClass = slots != nullptr ? slots[size] : nullptr;
        if (sizeClass == nullptr)
            return;  // no block of this size was ever given out: not ours
        // A block already on a free list is poisoned, which is how a second free shows in an
        // AddressSanitizer build. In other builds IsPoisoned answers false and this test does
        // nothing.
        if (IsPoisoned(block))
        {
            std::fprintf(stderr, "Core::MemoryPool: block %p of %zu bytes freed twice\n", block, size);
            std::abort();
        }
        // Pushed at the front, so the block freed last is handed out first. The size alone chooses
        // the list: a wrong one would hand this block out later as an item of another class.
        WriteLink(block, sizeClass->freeList);
        sizeClass->freeList = block;
        Poison(block, sizeClass->itemSize);
    }

    void* MemoryPool::AllocateLarge(std::size_t size)
    {
        const std::size_t largeClass = LargeClass(size);
        void* block = largeFreeLists[largeClass];
        // A new block gets the full rounded size, not the requested one, because after its release
        // it may serve any size of its class: one made for 5000 bytes can be reused for 5100.
        if (block == nullptr)
            return std::malloc(LargeClassBytes(largeClass));
        Unpoison(block, LargeClassBytes(largeClass));
        largeFreeLists[largeClass] = ReadLink(block);
        return block;
    }

    void MemoryPool::FreeLarge(void* block, std::size_t size)
    {
        if (IsPoisoned(block))
        {
            std::fprintf(stderr, "Core::MemoryPool: block %p of %zu bytes freed twice\n", block, size);
            std::abort();
        }
        const std::size_t largeClass = LargeClass(size);
        WriteLink(block, largeFreeLists[largeClass]);
        largeFreeLists[largeClass] = block;
        Poison(block, LargeClassBytes(largeClass));
    }

    std::size_t MemoryPool::GetFreeLargeBlockCount(std::size_t size) const
    {
        if (!IsLargePooled(size))
            return 0;
        std::size_t count = 0;
        for (void* block = largeFreeLists[LargeClass(size)]; block != nullptr; ++count)
        {
            // A kept block is poisoned whole, its link too.
            Unpoison(block, sizeof(void*));
            void* next = ReadLink(block);
            Poison(block, sizeof(void*));
            block = next;
        }
        return count;
    }

    const MemoryPool::SizeClass* MemoryPool::GetSizeClass(std::size_t size) const
    {
        if (slots == nullptr || size >= SlotCount)
            return nullptr;
        return slots[size];
    }

    std::size_t MemoryPool::GetChunkCount(std::size_t size) const
    {
        const SizeClass* sizeClass = GetSizeClass(size);
        std::size_t count = 0;
        for (const Chunk* chunk = sizeClass ? sizeClass->chunks : nullptr; chunk != nullptr; chunk = chunk->next)
            ++count;
        return count;
    }

    MemoryPool::SizeClass* MemoryPool::GetOrCreateSizeClass(std::size_t size)
    {
        if (slots == nullptr)
            return nullptr;
        // Sizes 0 to 7 share an item size of 8 bytes on a 64-bit machine, yet each keeps its own
        // class and chunks.
        if (slots[size] == nullptr)
        {
            SizeClass* sizeClass = new (std::nothrow) SizeClass();
            if (sizeClass == nullptr)
                return nullptr;
            // The free-list link needs a pointer's room (4 bytes on the 32-bit
            // machines this layout was first made for, 8 here).
            sizeClass->itemSize = size < sizeof(void*) ? sizeof(void*) : size;
            slots[size] = sizeClass;
        }
        return slots[size];
    }

    bool MemoryPool::AddChunk(SizeClass& sizeClass)
    {
        Chunk* chunk = static_cast<Chunk*>(std::malloc(sizeof(Chunk)));
        if (chunk == nullptr)
            return false;
        const std::size_t itemSize = sizeClass.itemSize;
        // The Chunk record is allocated apart from the items, so the item memory starts exactly on
        // its alignment.
        chunk->memory = AllocateChunkMemory(itemSize * sizeClass.itemsPerChunk);
        if (chunk->memory == nullptr)
        {
            std::free(chunk);
            return false;
        }
        // Linked in only once both allocations have succeeded, so the destructor never meets a
        // chunk without memory.
        chunk->next = sizeClass.chunks;
        sizeClass.chunks = chunk;

        // Thread the items in address order; the last one ends the list.
        for (std::size_t k = 0; k < sizeClass.itemsPerChunk; ++k)
        {
            unsigned char* item = chunk->memory + k * itemSize;
            // For 24-byte items the links run 0, 24, 48 up to 6120, the 256th item. That one takes
            // the old list head, which is null when Allocate calls.
            bool last = k + 1 == sizeClass.itemsPerChunk;
            WriteLink(item, last ? sizeClass.freeList : item + itemSize);
        }
        sizeClass.freeList = chunk->memory;
        Poison(chunk->memory, itemSize * sizeClass.itemsPerChunk);
        return true;
    }

    PAL::ThreadManager& GetAllocatorThreadManager()
    {
        // Built on first use, so it is ready even for allocations made while other static objects
        // are being constructed.
        static PAL::ThreadManager manager;
        return manager;
    }

    void SetAllocatorMutex(PAL::Mutex* mutex)
    {
        // Release here pairs with the acquire in GetAllocatorMutex, so a thread that sees the
        // pointer also sees the mutex behind it set up.
        allocatorMutex.store(mutex, std::memory_order_release);
    }

    PAL::Mutex* GetAllocatorMutex()
    {
        return allocatorMutex.load(std::memory_order_acquire);
    }

    namespace
    {
        // The mutex taken by LockAllocator, released by UnlockAllocator even
        // when the installed mutex changed in between.
        thread_local PAL::Mutex* lockedMutex = nullptr;
    }

    void LockAllocator()
    {
        PAL::Mutex* mutex = GetAllocatorMutex();
        if (mutex != nullptr)
            GetAllocatorThreadManager().Lock(mutex);
        else
            LockSpin();
        // Recorded after locking, with null standing for the spin lock. There is one record per
        // thread, so LockAllocator and UnlockAllocator must pair up without nesting.
        lockedMutex = mutex;
    }

    void UnlockAllocator()
    {
        PAL::Mutex* mutex = lockedMutex;
        lockedMutex = nullptr;
        if (mutex != nullptr)
            GetAllocatorThreadManager().Unlock(mutex);
        else
            UnlockSpin();
    }

    // The installed mutex is read once, into the member; the destructor then takes the same branch
    // even if SetAllocatorMutex ran meanwhile.
    AllocatorLock::AllocatorLock() : mutex(GetAllocatorMutex())
    {
        if (mutex != nullptr)
            GetAllocatorThreadManager().Lock(mutex);
        else
            LockSpin();
    }

    AllocatorLock::~AllocatorLock()
    {
        if (mutex != nullptr)
            GetAllocatorThreadManager().Unlock(mutex);
        else
            UnlockSpin();
    }

    void* AllocateBlock(std::size_t size)
    {
#if defined(MARROW_SANITIZE)
        // Every block its own heap block, so that the sanitizers see them.
        void* block = std::malloc(size != 0 ? size : 1);
#else
        void* block = nullptr;
        // True means the cache has dealt with the request, and a null block then means no memory
        // was left. False sends the request on to the pool.
        if (size < MemoryPool::SlotCount && PoolThreadCache::Allocate(size, block))
        {
            if (block == nullptr)
                throw BadAllocation();
            return block;
        }
        {
            // The inner braces end the lock before BadAllocation can be thrown below.
            AllocatorLock lock;
            MemoryPool* pool = MemoryPool::GetInstance();
            // malloc may answer null for 0 bytes, which would look like exhaustion, so at least 1
            // byte is asked for.
            block = pool != nullptr ? pool->Allocate(size) : std::malloc(size != 0 ? size : 1);
        }
#endif
        if (block == nullptr)
            throw BadAllocation();
        return block;
    }

    void FreeBlock(void* block, std::size_t size) noexcept
    {
        if (block == nullptr)
            return;
#if defined(MARROW_SANITIZE)
        (void)size;
        std::free(block);
#else
        if (size < MemoryPool::SlotCount && PoolThreadCache::Free(block, size))
            return;
        AllocatorLock lock;
        MemoryPool* pool = MemoryPool::GetInstance();
        // Without a pool, a block of SlotCount bytes or more can still go to free, since it was a
        // heap block of its own from the start.
        if (pool != nullptr)
            pool->Free(block, size);
        else if (size >= MemoryPool::SlotCount)
            std::free(block);
        // A small block freed after the pool's end stays where it is: it may
        // lie inside a chunk that is gone already.
#endif
    }
}
