#include "ChildProcess.h"
#include "Core_MemoryPool.h"
#include "Core_Object.h"
#include "Core_String.h"

#include "PAL_Thread.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <latch>
#include <list>
#include <map>
#include <set>
#include <thread>
#include <vector>

TEST(MemoryPool, SizeClassesAreCreatedOnFirstUse)
{
    Core::MemoryPool pool;
    EXPECT_EQ(pool.GetSizeClass(24), nullptr);
    void* block = pool.Allocate(24);
    ASSERT_NE(block, nullptr);
    const Core::MemoryPool::SizeClass* sizeClass = pool.GetSizeClass(24);
    ASSERT_NE(sizeClass, nullptr);
    EXPECT_EQ(sizeClass->itemSize, 24u);
    EXPECT_EQ(sizeClass->itemsPerChunk, 256u);
    EXPECT_EQ(pool.GetChunkCount(24), 1u);
    pool.Free(block, 24);
}

TEST(MemoryPool, SmallSizesUseItemsThatHoldTheLink)
{
    Core::MemoryPool pool;
    for (std::size_t size : {0u, 1u, 3u, 4u, 7u})
    {
        void* block = pool.Allocate(size);
        ASSERT_NE(block, nullptr) << size;
        ASSERT_NE(pool.GetSizeClass(size), nullptr) << size;
        EXPECT_EQ(pool.GetSizeClass(size)->itemSize, sizeof(void*)) << size;
        pool.Free(block, size);
    }
}

TEST(MemoryPool, LargestPooledSizeAndFirstHeapSize)
{
    Core::MemoryPool pool;
    void* pooled = pool.Allocate(4095);
    void* heap = pool.Allocate(4096);
    ASSERT_NE(pooled, nullptr);
    ASSERT_NE(heap, nullptr);
    EXPECT_NE(pool.GetSizeClass(4095), nullptr);
    EXPECT_EQ(pool.GetChunkCount(4095), 1u);
    EXPECT_EQ(pool.GetSizeClass(4096), nullptr);  // not a slot at all
    pool.Free(pooled, 4095);
    pool.Free(heap, 4096);
}

TEST(MemoryPool, FreedLargeBlocksAreKeptByRoundedSize)
{
    // A freed block comes back for any size that rounds up to the same
    // kilobyte, not for the next one; the largest kept size is 64 KB.
    struct Case
    {
        std::size_t freed;
        std::size_t asked;
        bool reused;
    };
    const Case cases[] = {
        {4096, 4096, true},  {4097, 5120, true},  {5120, 4097, true},   {5520, 6144, true},
        {5120, 5121, false}, {4096, 4097, false}, {65536, 65536, true}, {65535, 64513, true},
    };
    for (const Case& c : cases)
    {
        Core::MemoryPool pool;
        auto* block = static_cast<unsigned char*>(pool.Allocate(c.freed));
        ASSERT_NE(block, nullptr);
        std::memset(block, 0xA5, c.freed);
        pool.Free(block, c.freed);
        EXPECT_EQ(pool.GetFreeLargeBlockCount(c.freed), 1u) << c.freed;
        auto* again = static_cast<unsigned char*>(pool.Allocate(c.asked));
        ASSERT_NE(again, nullptr);
        std::memset(again, 0x5A, c.asked);
        EXPECT_EQ(again == block, c.reused) << c.freed << " then " << c.asked;
        EXPECT_EQ(pool.GetFreeLargeBlockCount(c.freed), c.reused ? 0u : 1u) << c.freed;
        pool.Free(again, c.asked);
    }
}

TEST(MemoryPool, BlocksAbove64KBGoBackToTheHeap)
{
    Core::MemoryPool pool;
    void* block = pool.Allocate(65537);
    ASSERT_NE(block, nullptr);
    pool.Free(block, 65537);
    EXPECT_EQ(pool.GetFreeLargeBlockCount(65537), 0u);
    EXPECT_EQ(pool.GetFreeLargeBlockCount(4095), 0u);
}

#if !defined(MARROW_SANITIZE)
// (Sanitizer builds give every container block its own heap block.)
TEST(MemoryPool, LargeContainerStorageIsReusedThroughTheGlobalPool)
{
    // A spawned effect's mesh arrays: the second copy takes the first one's
    // freed block instead of a new one from the system heap.
    const std::vector<float, Core::PoolAllocator<float>> source(1380, 1.0f);
    const float* first = nullptr;
    {
        const auto copy = source;
        first = copy.data();
    }
    const auto copy = source;
    EXPECT_EQ(copy.data(), first);
    EXPECT_EQ(copy, source);
}
#endif

TEST(MemoryPool, LastFreedIsFirstReused)
{
    Core::MemoryPool pool;
    void* a = pool.Allocate(40);
    void* b = pool.Allocate(40);
    pool.Free(a, 40);
    pool.Free(b, 40);
    EXPECT_EQ(pool.Allocate(40), b);
    EXPECT_EQ(pool.Allocate(40), a);
}

TEST(MemoryPool, ItemsComeInAddressOrderAndTheChunkRefills)
{
    Core::MemoryPool pool;
    std::vector<unsigned char*> blocks;
    for (int i = 0; i < 256; ++i)
        blocks.push_back(static_cast<unsigned char*>(pool.Allocate(12)));
    for (int i = 1; i < 256; ++i)
        EXPECT_EQ(blocks[i], blocks[i - 1] + 12);
    EXPECT_EQ(pool.GetChunkCount(12), 1u);

    void* extra = pool.Allocate(12);  // the 257th
    EXPECT_EQ(pool.GetChunkCount(12), 2u);
    pool.Free(extra, 12);
    for (unsigned char* block : blocks)
        pool.Free(block, 12);
    EXPECT_EQ(pool.GetChunkCount(12), 2u);  // chunks are kept
}

TEST(MemoryPool, BlocksKeepTheirContents)
{
    Core::MemoryPool pool;
    std::vector<unsigned char*> blocks;
    for (int i = 0; i < 600; ++i)
    {
        auto* block = static_cast<unsigned char*>(pool.Allocate(17));
        std::memset(block, i & 0xFF, 17);
        blocks.push_back(block);
    }
    for (int i = 0; i < 600; ++i)
        for (int k = 0; k < 17; ++k)
            ASSERT_EQ(blocks[i][k], i & 0xFF);
    for (unsigned char* block : blocks)
        pool.Free(block, 17);
}

TEST(MemoryPool, FreeingNullOrAForeignSizeDoesNothing)
{
    Core::MemoryPool pool;
    pool.Free(nullptr, 16);
    alignas(void*) unsigned char local[16] = {};
    pool.Free(local, 16);  // no block of 16 bytes was ever given out
    EXPECT_EQ(pool.GetSizeClass(16), nullptr);
}

namespace
{
    struct Pooled : Core::Object
    {
        char payload[52];
    };
}

TEST(MemoryPool, ObjectsAndContainersUseThePool)
{
    // Objects are returned with their dynamic size; containers with their
    // byte count. Churn both and check nothing is lost or corrupted.
    std::vector<Core::Object*> objects;
    for (int i = 0; i < 1000; ++i)
        objects.push_back(i % 2 ? new Pooled() : new Core::Object());
    for (Core::Object* object : objects)
        delete object;

    std::map<int, Core::String, std::less<int>, Core::PoolAllocator<std::pair<const int, Core::String>>> map;
    for (int i = 0; i < 500; ++i)
        map[i] = Core::ToString(i) + " is a number long enough to leave the string object";
    for (int i = 0; i < 500; ++i)
        ASSERT_EQ(map[i], Core::ToString(i) + " is a number long enough to leave the string object");
}

TEST(MemoryPool, ContainersOnWorkerThreadsShareThePoolSafely)
{
    // Worker threads build strings and lists while the main thread allocates
    // objects: the allocator lock keeps the pool consistent.
    auto churn = [] {
        for (int round = 0; round < 200; ++round)
        {
            std::list<Core::String, Core::PoolAllocator<Core::String>> strings;
            for (int i = 0; i < 50; ++i)
                strings.push_back(Core::String(40, static_cast<char>('a' + i % 26)));
            for (const Core::String& s : strings)
                if (s.size() != 40)
                    std::abort();
        }
    };
    std::vector<std::thread> workers;
    for (int t = 0; t < 3; ++t)
        workers.emplace_back(churn);
    for (int i = 0; i < 20000; ++i)
        delete new Core::Object();
    for (std::thread& worker : workers)
        worker.join();
}

#if !defined(MARROW_SANITIZE)
namespace
{
std::size_t CountFreeItems(std::size_t size)
{
    const Core::MemoryPool::SizeClass* sizeClass = Core::MemoryPool::GetInstance()->GetSizeClass(size);
    std::size_t count = 0;
    for (void* item = sizeClass != nullptr ? sizeClass->freeList : nullptr; item != nullptr; ++count)
        std::memcpy(&item, item, sizeof item);
    return count;
}
}

TEST(MemoryPool, WorkerThreadsGiveTheirBlocksBackWhenTheyEnd)
{
    // A size nothing else uses: every block of it is either in the worker's
    // hands or back on the pool's free list once the worker has ended.
    constexpr std::size_t Size = 3071;
    for (int round = 0; round < 3; ++round)
    {
        std::thread worker([] {
            std::vector<void*> blocks;
            for (int i = 0; i < 300; ++i)
                blocks.push_back(Core::AllocateBlock(Size));
            for (std::size_t i = 0; i < blocks.size(); i += 2)
                Core::FreeBlock(blocks[i], Size);
            for (std::size_t i = 1; i < blocks.size(); i += 2)
                Core::FreeBlock(blocks[i], Size);
        });
        worker.join();
        EXPECT_EQ(Core::MemoryPool::GetInstance()->GetChunkCount(Size), 2u) << "round " << round;
        EXPECT_EQ(CountFreeItems(Size), 2 * Core::MemoryPool::ItemsPerChunk) << "round " << round;
    }

    // A block freed on a thread is the next one it gets back. On a thread
    // that ends, so that no cache keeps blocks of this size for a later run.
    std::thread reuser([] {
        void* block = Core::AllocateBlock(Size);
        Core::FreeBlock(block, Size);
        EXPECT_EQ(Core::AllocateBlock(Size), block);
        Core::FreeBlock(block, Size);
    });
    reuser.join();
    EXPECT_EQ(CountFreeItems(Size), 2 * Core::MemoryPool::ItemsPerChunk);
}

TEST(MemoryPool, AThreadEndingAfterThePoolForgetsItsCachedBlocks)
{
    // A detached worker can still be ending while the process exits and the
    // pool frees its chunks: the worker's cache must not read the blocks it
    // kept, which lie in those chunks. Chunks of this size are about 1 MB,
    // which the C library maps on their own and unmaps when freed. The
    // process that exits is a fresh one, which holds nothing but the pool.
    if (TestSupport::ChildRole() != nullptr)
    {
        constexpr std::size_t Size = 4000;
        std::latch cached(1);
        std::latch poolGone(1);
        std::thread worker([&] {
            std::vector<void*> blocks;
            for (int i = 0; i < 40; ++i)
                blocks.push_back(Core::AllocateBlock(Size));
            for (void* block : blocks)
                Core::FreeBlock(block, Size);
            cached.count_down();
            poolGone.wait();
        });
        cached.wait();
        Core::MemoryPool::DestroyInstance();
        poolGone.count_down();
        worker.join();
        std::exit(0);
    }
    TestSupport::TestChild child("exit");
    const TestSupport::ChildEnd end = child.Wait();
    EXPECT_TRUE(end.ExitedWith(0)) << end << "\n" << child.GetOutput();
}

TEST(MemoryPool, TwoThreadsTakingBlocksInTurnShareNoPage)
{
    // A worker takes a few blocks, then a second worker takes some of the
    // same size while the first still holds its own: each gets pages of its
    // own, so neither touches a page the other writes. Sizes nothing else in
    // this process uses, so that both draw on fresh chunks.
    for (const std::size_t size : {std::size_t{17}, std::size_t{72}, std::size_t{255}})
    {
        std::vector<void*> taken[2];
        std::latch firstHolds(1);
        std::latch secondTook(1);
        auto take = [size](std::vector<void*>& blocks) {
            for (int i = 0; i < 16; ++i)
                blocks.push_back(Core::AllocateBlock(size));
        };
        auto release = [size](std::vector<void*>& blocks) {
            for (void* block : blocks)
                Core::FreeBlock(block, size);
        };
        std::thread first([&] {
            take(taken[0]);
            firstHolds.count_down();
            secondTook.wait();
            release(taken[0]);
        });
        std::thread second([&] {
            firstHolds.wait();
            take(taken[1]);
            secondTook.count_down();
            release(taken[1]);
        });
        first.join();
        second.join();

        std::set<std::uintptr_t> firstPages;
        for (void* block : taken[0])
            firstPages.insert(reinterpret_cast<std::uintptr_t>(block) / 4096);
        for (void* block : taken[1])
        {
            const std::uintptr_t address = reinterpret_cast<std::uintptr_t>(block);
            EXPECT_EQ(firstPages.count(address / 4096), 0u) << size;
            EXPECT_EQ(firstPages.count((address + size - 1) / 4096), 0u) << size;
        }
    }
}
#endif

TEST(MemoryPool, InstalledAllocatorMutexIsTakenAndReleased)
{
    PAL::ThreadManager& manager = Core::GetAllocatorThreadManager();
    PAL::Mutex* mutex = manager.CreateMutex(0);
    ASSERT_NE(mutex, nullptr);
    Core::SetAllocatorMutex(mutex);
    EXPECT_EQ(Core::GetAllocatorMutex(), mutex);

    std::thread worker([] {
        for (int i = 0; i < 5000; ++i)
            delete new Core::Object();
    });
    for (int i = 0; i < 5000; ++i)
    {
        Core::String text(100, 'x');
        ASSERT_EQ(text.size(), 100u);
    }
    worker.join();

    Core::LockAllocator();
    Core::UnlockAllocator();
    Core::SetAllocatorMutex(nullptr);
    manager.DestroyMutex(mutex);
    delete new Core::Object();  // unlocked by the mutex again, still fine
}

TEST(MemoryPool, NullObjectDeleteIsHarmless)
{
    // A null block never joins a free list: the next allocations are the
    // blocks really freed, then fresh ones.
    Core::MemoryPool pool;
    void* block = pool.Allocate(40);
    pool.Free(block, 40);
    pool.Free(nullptr, 40);
    void* first = pool.Allocate(40);
    void* second = pool.Allocate(40);
    EXPECT_EQ(first, block);
    EXPECT_NE(second, nullptr);
    EXPECT_NE(second, first);
    pool.Free(second, 40);
    pool.Free(first, 40);

    // The same through the objects' delete, on the global pool.
    const Core::MemoryPool::SizeClass* objects = Core::MemoryPool::GetInstance()->GetSizeClass(sizeof(Core::Object));
    void* const freeBefore = objects != nullptr ? objects->freeList : nullptr;
    Core::Object* nothing = nullptr;
    delete nothing;
    Core::Base::operator delete(nullptr, sizeof(Core::Object));
    EXPECT_EQ(objects != nullptr ? objects->freeList : nullptr, freeBefore);
}

TEST(MemoryPool, ConstructorThatThrowsReleasesThroughTheMatchingDelete)
{
    struct Throws : Core::Object
    {
        Throws() { throw 7; }
    };
    EXPECT_THROW((void)MARROW_NEW Throws(), int);
    EXPECT_THROW((void)new Throws(), int);
}

TEST(MemoryPool, BadAllocationNamesItself)
{
    Core::BadAllocation error;
    EXPECT_STREQ(error.what(), "bad allocation");
    Core::PoolAllocator<uint64_t> allocator;
    EXPECT_THROW((void)allocator.allocate(SIZE_MAX / 4), std::bad_alloc);
}

#if defined(MARROW_SANITIZE) && defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>

TEST(MemoryPool, FreedItemsArePoisonedForAddressSanitizer)
{
    Core::MemoryPool pool;
    auto* block = static_cast<unsigned char*>(pool.Allocate(48));
    EXPECT_FALSE(__asan_region_is_poisoned(block, 48));
    pool.Free(block, 48);
    EXPECT_TRUE(__asan_address_is_poisoned(block));
    EXPECT_TRUE(__asan_address_is_poisoned(block + 47));
    EXPECT_EQ(pool.Allocate(48), block);
    EXPECT_FALSE(__asan_region_is_poisoned(block, 48));
    pool.Free(block, 48);
}

TEST(MemoryPool, KeptLargeBlocksArePoisonedForAddressSanitizer)
{
    Core::MemoryPool pool;
    auto* block = static_cast<unsigned char*>(pool.Allocate(5000));
    EXPECT_FALSE(__asan_region_is_poisoned(block, 5000));
    pool.Free(block, 5000);
    EXPECT_TRUE(__asan_address_is_poisoned(block + 4999));
    EXPECT_EQ(pool.Allocate(5000), block);
    EXPECT_FALSE(__asan_region_is_poisoned(block, 5000));
    pool.Free(block, 5000);
}
#endif
