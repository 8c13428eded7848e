#include "Core_PoolThreadCache.h"

#include "Core_MemoryPool.h"

#include <cstdint>
#include <cstdlib>

namespace Core
{
    namespace
    {
        // One free list per size, of the same layout as the pool's: each
        // free block starts with the next one's address.
        struct Bin
        {
            void* head = nullptr;
            uint32_t count = 0;
        };

        // A batch moves up to a chunk's worth of blocks, and at most 64 KB;
        // a bin holds up to two batches before it gives one back. Batches
        // this large keep each thread's blocks together, on pages of their
        // own: with small batches, threads that start and end (as workers
        // do) soon take blocks that lie between other threads' blocks, and
        // run several times slower on the extra pages and lines they touch.
        constexpr std::size_t BatchBytes = 64 * 1024;
        constexpr std::size_t MaxBatch = MemoryPool::ItemsPerChunk;

        std::size_t BatchSize(std::size_t size)
        {
            const std::size_t count = BatchBytes / (size < sizeof(void*) ? sizeof(void*) : size);
            return count < 1 ? 1 : (count > MaxBatch ? MaxBatch : count);
        }

        // Trivially destructible, so that the fast paths need no guard; the
        // reaper below, built with the bins, empties them at thread exit.
        thread_local Bin* bins = nullptr;
        thread_local bool threadEnded = false;

        void ReturnBlocks(Bin& bin, std::size_t size, std::size_t count)
        {
            AllocatorLock lock;
            MemoryPool* pool = MemoryPool::GetInstance();
            if (pool == nullptr)
            {
                // The process is exiting while this thread still runs, and
                // the pool has freed the chunks these blocks lie in: their
                // links can no longer be read.
                bin.head = nullptr;
                bin.count = 0;
                return;
            }
            for (; count > 0 && bin.head != nullptr; --count)
            {
                void* block = bin.head;
                bin.head = MemoryPool::ReadLink(block);
                --bin.count;
                pool->Free(block, size);
            }
        }

        struct Reaper
        {
            ~Reaper()
            {
                threadEnded = true;
                Bin* const all = bins;
                bins = nullptr;
                if (all == nullptr)
                    return;
                for (std::size_t size = 0; size < MemoryPool::SlotCount; ++size)
                {
                    if (all[size].head != nullptr)
                        ReturnBlocks(all[size], size, all[size].count);
                }
                std::free(all);
            }
        };

        Bin* CreateBins()
        {
            if (threadEnded || MemoryPool::IsDestroyed())
                return nullptr;
            bins = static_cast<Bin*>(std::calloc(MemoryPool::SlotCount, sizeof(Bin)));
            if (bins != nullptr)
            {
                thread_local Reaper reaper;
                (void)reaper;
            }
            return bins;
        }

        // This thread's bin of a size; null when the thread has no cache.
        Bin* FindBin(std::size_t size)
        {
            Bin* all = bins;
            if (all == nullptr && (all = CreateBins()) == nullptr)
                return nullptr;
            return MemoryPool::IsDestroyed() ? nullptr : &all[size];
        }

        // Takes a batch from the pool, in the pool's order.
        void Refill(Bin& bin, std::size_t size)
        {
            AllocatorLock lock;
            MemoryPool* pool = MemoryPool::GetInstance();
            if (pool == nullptr)
                return;
            void* tail = nullptr;
            for (std::size_t k = BatchSize(size); k > 0; --k)
            {
                void* block = pool->Allocate(size);
                if (block == nullptr)
                    break;
                MemoryPool::WriteLink(block, nullptr);
                if (tail == nullptr)
                    bin.head = block;
                else
                    MemoryPool::WriteLink(tail, block);
                tail = block;
                ++bin.count;
            }
        }
    }

    namespace PoolThreadCache
    {
        bool Allocate(std::size_t size, void*& block)
        {
            Bin* const found = FindBin(size);
            if (found == nullptr)
                return false;
            Bin& bin = *found;
            if (bin.head == nullptr)
                Refill(bin, size);
            block = bin.head;
            if (block != nullptr)
            {
                bin.head = MemoryPool::ReadLink(block);
                --bin.count;
            }
            return true;
        }

        bool Free(void* block, std::size_t size)
        {
            Bin* const found = FindBin(size);
            if (found == nullptr)
                return false;
            Bin& bin = *found;
            MemoryPool::WriteLink(block, bin.head);
            bin.head = block;
            const std::size_t batch = BatchSize(size);
            if (++bin.count > 2 * batch)
            {
                // The block just freed stays: it is the next one given out.
                bin.head = MemoryPool::ReadLink(block);
                --bin.count;
                ReturnBlocks(bin, size, batch);
                MemoryPool::WriteLink(block, bin.head);
                bin.head = block;
                ++bin.count;
            }
            return true;
        }
    }
}
