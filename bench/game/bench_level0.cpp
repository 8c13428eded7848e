// "level0", the second playable level (231 objects, its static collision):
// one game frame of it up to the render queue (objects' updates, physics,
// collision, contacts, node transforms and the queue's walk of the scene
// graph, without the OpenGL drawing), the same frame drawn on the display,
// and a level switch to it (the old level ends, the engines are reset, the
// factory builds the level anew). Needs a display: the game owns a window
// and a renderer.

#include "Bench_Game.h"

#include <benchmark/benchmark.h>

namespace
{
    constexpr float FrameTime = 1.0f / 60.0f;

    template <class Step>
    void OnLevel0(benchmark::State& state, Step step)
    {
        if (!Bench::BenchGame::CanRun(state))
            return;
        std::unique_ptr<Bench::BenchGame> game = Bench::BenchGame::StartAt(MyGame::Level_level0, FrameTime);
        for (auto _ : state)
            step(*game);
        game->Shutdown();
    }

    void Level0Frame(benchmark::State& state)
    {
        OnLevel0(state, [](Bench::BenchGame& game) {
            game.Logic(FrameTime);
            game.BuildRenderQueue();
        });
    }
    BENCHMARK(Level0Frame)->Unit(benchmark::kMicrosecond);

    void Level0DrawnFrame(benchmark::State& state)
    {
        OnLevel0(state, [](Bench::BenchGame& game) { game.Frame(FrameTime); });
    }
    BENCHMARK(Level0DrawnFrame)->Unit(benchmark::kMillisecond);

    void SwitchToLevel0(benchmark::State& state)
    {
        OnLevel0(state, [](Bench::BenchGame& game) { game.SwitchTo(MyGame::Level_level0); });
    }
    BENCHMARK(SwitchToLevel0)->Unit(benchmark::kMillisecond);
}
