// The pooled allocator against glibc malloc, and the object stream's
// throughput. Each allocation benchmark keeps a window of live blocks and
// replaces them in turn, the way engine objects and strings come and go.

#include "Core_ClassRegistrar.h"
#include "Core_File.h"
#include "Core_MemoryPool.h"
#include "Core_Object.h"
#include "PAL_Thread.h"

#include <benchmark/benchmark.h>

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

    BENCHMARK(BM_Malloc)->Arg(16)->Arg(64)->Arg(256);
    BENCHMARK(BM_MemoryPool)->Arg(16)->Arg(64)->Arg(256);
    BENCHMARK(BM_PoolBlockLocked)->Arg(16)->Arg(64)->Arg(256);
    BENCHMARK(BM_PoolBlockMutex)->Arg(16)->Arg(64)->Arg(256);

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
