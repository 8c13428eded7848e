// "LastLevel", the final level (297 objects, its static collision): the
// level switch that builds it (the old level ends, the engines are reset,
// the factory rebuilds the collision actors and builds the level anew) and
// one full frame of it at 60 frames per second (objects' updates, physics,
// the collision step of its large play field, contacts, drawing). Needs a
// display: the game owns a window and a renderer.

#include "Bench_MyGame.h"

#include <benchmark/benchmark.h>

namespace
{
    class LastLevelGame : public BenchGame
    {
    public:
        LastLevelGame() : BenchGame(Level_menu) {}

        void Frame() { UpdateFrame(1.0f / 60.0f); }
    };

    void SwitchToLastLevel(benchmark::State& state)
    {
        std::unique_ptr<LastLevelGame> game = StartBenchGame<LastLevelGame>(state);
        if (!game)
            return;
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
        std::unique_ptr<LastLevelGame> game = StartBenchGame<LastLevelGame>(state);
        if (!game)
            return;
        game->SwitchTo(MyGame::Level_LastLevel);
        // Lets the built objects start and settle.
        for (int i = 0; i < 30; ++i)
            game->Frame();
        for (auto _ : state)
            game->Frame();
        game->Shutdown();
    }
    BENCHMARK(LastLevelFrame)->Unit(benchmark::kMillisecond);
}
