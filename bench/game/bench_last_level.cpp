// "LastLevel", the final level (297 objects, its static collision): the
// level switch that builds it (the old level ends, the engines are reset,
// the factory rebuilds the collision actors and builds the level anew) and
// one full frame of it at 60 frames per second (objects' updates, physics,
// the collision step of its large play field, contacts, drawing). Needs a
// display: the game owns a window and a renderer.

#include "Bench_Game.h"

#include <benchmark/benchmark.h>

namespace
{
    constexpr float FrameTime = 1.0f / 60.0f;

    void SwitchToLastLevel(benchmark::State& state)
    {
        if (!Bench::BenchGame::CanRun(state))
            return;
        std::unique_ptr<Bench::BenchGame> game = Bench::BenchGame::StartAt(MyGame::Level_menu, FrameTime);
        for (auto _ : state)
        {
            game->SwitchTo(MyGame::Level_LastLevel);
            state.PauseTiming();
            game->SwitchTo(MyGame::Level_menu);
            state.ResumeTiming();
        }
        game->Shutdown();
    }
    BENCHMARK(SwitchToLastLevel)->Unit(benchmark::kMillisecond);

    void LastLevelFrame(benchmark::State& state)
    {
        if (!Bench::BenchGame::CanRun(state))
            return;
        std::unique_ptr<Bench::BenchGame> game = Bench::BenchGame::StartAt(MyGame::Level_LastLevel, FrameTime);
        for (auto _ : state)
            game->Frame(FrameTime);
        game->Shutdown();
    }
    BENCHMARK(LastLevelFrame)->Unit(benchmark::kMillisecond);
}
