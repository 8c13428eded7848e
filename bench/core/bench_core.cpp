// The pooled allocator against glibc malloc, and the object stream's
// throughput. Each allocation benchmark keeps a window of live blocks and
// replaces them in turn, the way engine objects and strings come and go.

#include "Core_ClassRegistrar.h"
#include "Core_File.h"
#include "Core_MemoryPool.h"
#include "Core_Object.h"
#include "PAL_Thread.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <vector>

namespace
{
    constexpr int LiveBlocks = 1024;

    void BM_Malloc(benchmark::State& state)
    {
        const std::size_t size = static_cast<std::size_t>(state.range(0));
        std::vector<void*> live(LiveBlocks, nullptr);
        std::size_t slot = 0;
        for (auto _ : state)
        {
            std::free(live[slot]);
            live[slot] = std::malloc(size);
            benchmark::DoNotOptimize(live[slot]);
            slot = (slot + 1) % LiveBlocks;
        }
        for (void* block : live)
            std::free(block);
    }

    // The pool itself, without the allocator lock.
    void BM_MemoryPool(benchmark::State& state)
    {
        const std::size_t size = static_cast<std::size_t>(state.range(0));
        Core::MemoryPool pool;
        std::vector<void*> live(LiveBlocks, nullptr);
        std::size_t slot = 0;
        for (auto _ : state)
        {
            pool.Free(live[slot], size);
            live[slot] = pool.Allocate(size);
            benchmark::DoNotOptimize(live[slot]);
            slot = (slot + 1) % LiveBlocks;
        }
        for (void* block : live)
            pool.Free(block, size);
    }

    // What engine objects and containers pay: the global pool under the
    // allocator lock (the spin lock, as before start-up).
    void BM_PoolBlockLocked(benchmark::State& state)
    {
        const std::size_t size = static_cast<std::size_t>(state.range(0));
        std::vector<void*> live(LiveBlocks, nullptr);
        std::size_t slot = 0;
        for (auto _ : state)
        {
            Core::FreeBlock(live[slot], size);
            live[slot] = Core::AllocateBlock(size);
            benchmark::DoNotOptimize(live[slot]);
            slot = (slot + 1) % LiveBlocks;
        }
        for (void* block : live)
            Core::FreeBlock(block, size);
    }

    // The same with the allocator mutex installed, as while the game runs.
    void BM_PoolBlockMutex(benchmark::State& state)
    {
        PAL::ThreadManager& manager = Core::GetAllocatorThreadManager();
        PAL::Mutex* mutex = manager.CreateMutex(0);
        Core::SetAllocatorMutex(mutex);
        BM_PoolBlockLocked(state);
        Core::SetAllocatorMutex(nullptr);
        manager.DestroyMutex(mutex);
    }

    // Side by side in one run: each iteration replaces a round of blocks
    // with glibc malloc, then a round through the pool's entry points with
    // the allocator mutex installed, timing each; with several threads all
    // of them do it at once. The counters give the time per block of each
    // and their ratio (ours over malloc).
    PAL::Mutex* InstallAllocatorMutex()
    {
        static PAL::Mutex* const mutex = [] {
            PAL::Mutex* created = Core::GetAllocatorThreadManager().CreateMutex(0);
            Core::SetAllocatorMutex(created);
            return created;
        }();
        return mutex;
    }

    double Nanoseconds(std::chrono::steady_clock::duration d)
    {
        return std::chrono::duration<double, std::nano>(d).count();
    }

    void BM_PoolAgainstMalloc(benchmark::State& state)
    {
        InstallAllocatorMutex();
        const std::size_t size = static_cast<std::size_t>(state.range(0));
        std::vector<void*> theirs(LiveBlocks, nullptr);
        std::vector<void*> ours(LiveBlocks, nullptr);
        double mallocTime = 0.0;
        double poolTime = 0.0;
        for (auto _ : state)
        {
            const auto start = std::chrono::steady_clock::now();
            for (void*& block : theirs)
            {
                std::free(block);
                block = std::malloc(size);
                benchmark::DoNotOptimize(block);
            }
            const auto middle = std::chrono::steady_clock::now();
            for (void*& block : ours)
            {
                Core::FreeBlock(block, size);
                block = Core::AllocateBlock(size);
                benchmark::DoNotOptimize(block);
            }
            const auto end = std::chrono::steady_clock::now();
            mallocTime += Nanoseconds(middle - start);
            poolTime += Nanoseconds(end - middle);
        }
        for (void* block : theirs)
            std::free(block);
        for (void* block : ours)
            Core::FreeBlock(block, size);
        const double blocks = static_cast<double>(state.iterations()) * LiveBlocks;
        using benchmark::Counter;
        state.counters["malloc_ns"] = Counter(mallocTime / blocks, Counter::kAvgThreads);
        state.counters["ours_ns"] = Counter(poolTime / blocks, Counter::kAvgThreads);
        state.counters["ratio"] = Counter(mallocTime > 0.0 ? poolTime / mallocTime : 0.0, Counter::kAvgThreads);
    }

    BENCHMARK(BM_Malloc)->Arg(16)->Arg(64)->Arg(256);
    BENCHMARK(BM_MemoryPool)->Arg(16)->Arg(64)->Arg(256);
    BENCHMARK(BM_PoolBlockLocked)->Arg(16)->Arg(64)->Arg(256);
    BENCHMARK(BM_PoolBlockMutex)->Arg(16)->Arg(64)->Arg(256);
    // It leaves the allocator mutex installed, as while the game runs.
    BENCHMARK(BM_PoolAgainstMalloc)->Arg(16)->Arg(64)->Arg(256)->Threads(1)->Threads(4)->UseRealTime();

    class Small : public Core::Object
    {
    public:
        int32_t a = 1;
        float b = 2.0f;
        Core::String name = "small";

        static Core::Object* Create() { return new (__FILE__, __LINE__) Small(); }
        const char* GetClassName() const override { return "BenchSmall"; }
        void Save(Core::File& file) override
        {
            file.WriteValue(a);
            file.WriteValue(b);
            Core::WriteString(file, name);
        }
        void Load(Core::File& file) override
        {
            file.ReadValue(a);
            file.ReadValue(b);
            Core::ReadString(file, name);
        }
    };
    const Core::ClassRegistrar smallRegistrar("BenchSmall", &Small::Create);

    constexpr int ObjectCount = 100000;

    void BM_ObjectStreamWriteRead(benchmark::State& state)
    {
        std::vector<Core::SmartPtr<Core::Object>> objects;
        for (int i = 0; i < ObjectCount; ++i)
            objects.push_back(new Small());
        std::size_t bytes = 0;
        for (auto _ : state)
        {
            Core::MemoryFile file;
            Core::WriteObjectVector(file, objects);
            std::vector<Core::SmartPtr<Core::Object>> back;
            Core::ReadObjectVector(file, back);
            if (back.size() != objects.size() || file.HasReadError())
                state.SkipWithError("stream did not read back");
            bytes += file.GetSize();
        }
        state.SetBytesProcessed(static_cast<int64_t>(bytes));  // written and read once each
        state.counters["objects"] = ObjectCount;
    }
    BENCHMARK(BM_ObjectStreamWriteRead)->Unit(benchmark::kMillisecond);
}
