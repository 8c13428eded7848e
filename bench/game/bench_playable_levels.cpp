// The game's budgets for its three playable levels ("firstlevel", "level0",
// "LastLevel"), measured on the real game in a window:
//   PlayableFrame      one frame's game work at 1/60 s (the game's and the
//                      objects' updates, physics, collision, contacts, node
//                      transforms) and the render queue's build, undrawn;
//                      "heap_allocs" counts the heap allocations per frame,
//                      "allocating" the share of frames that made any;
//   PlayableDrawnFrame the whole frame as the game runs it, the OpenGL
//                      drawing included (Mesa's llvmpipe on the test
//                      machines) and the buffer swap, which makes the
//                      driver finish its rasterisation;
//   SwitchCold         the level switch to the level with no picture of it
//                      decoded or uploaded yet (the textures are dropped
//                      first, as on the first visit); "all_threads_ms" is
//                      the CPU time of every thread of the process (the
//                      picture workers' and the driver's included) per
//                      switch, where the CPU column has the main thread's;
//   SwitchWarm         the switch to the level coming back from the menu,
//                      the level visited before;
//   StartUp            from nothing to the first presented frame: the game
//                      is built (window, renderer, engines), its first frame
//                      builds the opening screen and the second draws it and
//                      swaps the buffers.
// Needs a display.

#include "Bench_Game.h"
#include "HeapCounter.h"
#include "Renderer_Texture.h"

#include <benchmark/benchmark.h>

#include <ctime>
#include <memory>


namespace
{
    constexpr float FrameTime = 1.0f / 60.0f;

    const char* LevelName(uint32_t index)
    {
        return MyLevelFactory::GetLevelShape(index).name;
    }

    // The three playable levels, by index.
    void PlayableLevels(benchmark::internal::Benchmark* benchmark)
    {
        benchmark->Arg(MyGame::Level_firstlevel)->Arg(MyGame::Level_level0)->Arg(MyGame::Level_LastLevel);
    }

    // The game on the level the benchmark's argument names, labelled with
    // its name; null, and the benchmark skipped, without a display.
    std::unique_ptr<Bench::BenchGame> StartPlayable(benchmark::State& state)
    {
        if (!Bench::BenchGame::CanRun(state))
            return nullptr;
        const auto index = static_cast<uint32_t>(state.range(0));
        state.SetLabel(LevelName(index));
        return Bench::BenchGame::StartAt(index, FrameTime);
    }

    void PlayableFrame(benchmark::State& state)
    {
        auto game = StartPlayable(state);
        if (!game)
            return;
        uint64_t allocations = 0;
        uint64_t allocatingFrames = 0;
        uint64_t islands[2] = {};
        uint64_t reusedIslands[2] = {};
        for (auto _ : state)
        {
            Testing::HeapCounter::Start();
            game->Logic(FrameTime);
            game->BuildRenderQueue();
            const uint64_t made = Testing::HeapCounter::Stop();
            allocations += made;
            allocatingFrames += made != 0 ? 1 : 0;
            const Physics2D::ConstraintSolver& solver = game->GetPhysicsEngine()->GetSolver();
            for (uint8_t mode : {Physics2D::ConstraintSolver::DynamicsMode, Physics2D::ConstraintSolver::CorrectionMode})
            {
                islands[mode] += solver.GetIslandCount(mode);
                reusedIslands[mode] += solver.GetReusedIslandCount(mode);
            }
        }
        const auto perFrame = [](uint64_t count) {
            return benchmark::Counter(static_cast<double>(count), benchmark::Counter::kAvgIterations);
        };
        // The solver's islands of both passes, and those taken unchanged
        // from the last frame.
        state.counters["islands"] = perFrame(islands[0] + islands[1]);
        state.counters["reused"] = perFrame(reusedIslands[0] + reusedIslands[1]);
        if (Testing::HeapCounter::IsAvailable())
        {
            state.counters["heap_allocs"] = perFrame(allocations);
            state.counters["allocating"] = perFrame(allocatingFrames);
        }
        game->Shutdown();
    }
    BENCHMARK(PlayableFrame)->Apply(PlayableLevels)->Unit(benchmark::kMicrosecond);

    void PlayableDrawnFrame(benchmark::State& state)
    {
        auto game = StartPlayable(state);
        if (!game)
            return;
        for (auto _ : state)
        {
            game->Frame(FrameTime);
            game->GetRenderer()->SwapBuffers();
        }
        game->Shutdown();
    }
    BENCHMARK(PlayableDrawnFrame)->Apply(PlayableLevels)->Unit(benchmark::kMillisecond);

    // Switches to the level from the menu; with cold set, every texture the
    // menu does not hold is dropped before, so the level's pictures are
    // decoded and uploaded again.
    void Switch(benchmark::State& state, bool cold)
    {
        auto game = StartPlayable(state);
        if (!game)
            return;
        const auto index = static_cast<uint32_t>(state.range(0));
        std::clock_t processTime = 0;
        for (auto _ : state)
        {
            state.PauseTiming();
            game->SwitchTo(MyGame::Level_menu);
            if (cold)
                Renderer::DropUnusedTextures();
            state.ResumeTiming();
            const std::clock_t start = std::clock();
            game->SwitchTo(index);
            processTime += std::clock() - start;
        }
        state.counters["all_threads_ms"] = benchmark::Counter(
            1000.0 * static_cast<double>(processTime) / CLOCKS_PER_SEC, benchmark::Counter::kAvgIterations);
        game->Shutdown();
    }

    void SwitchCold(benchmark::State& state) { Switch(state, true); }
    BENCHMARK(SwitchCold)->Apply(PlayableLevels)->Unit(benchmark::kMillisecond);

    void SwitchWarm(benchmark::State& state) { Switch(state, false); }
    BENCHMARK(SwitchWarm)->Apply(PlayableLevels)->Unit(benchmark::kMillisecond);

    void StartUp(benchmark::State& state)
    {
        if (!Bench::BenchGame::CanRun(state))
            return;
        for (auto _ : state)
        {
            auto game = std::make_unique<Bench::BenchGame>();
            // The lock's wait after the drawn frame is idle time, not start-up.
            game->LockFrameRate(false);
            game->BeginFrame();
            game->Update();   // builds the opening screen; no time has passed yet
            game->EndFrame();
            game->BeginFrame();
            game->Update();   // the first frame that draws
            game->EndFrame();
            state.PauseTiming();
            game->Shutdown();
            game.reset();
            state.ResumeTiming();
        }
    }
    BENCHMARK(StartUp)->Unit(benchmark::kMillisecond)->Iterations(10);
}
