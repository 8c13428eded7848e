// The final level, "LastLevel": the level switch that builds it (collision
// actors, 297 objects with their collision objects and bodies, the static
// geometry) and one full frame of it at 60 frames per second (object
// updates, physics, the collision step of its play field, drawing).

#include "BenchGame.h"

namespace
{
    void SwitchToLastLevel(benchmark::State& state)
    {
        std::unique_ptr<BenchGame> game = BenchGame::Start(state, MyGame::Level_menu);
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
        std::unique_ptr<BenchGame> game = BenchGame::Start(state, MyGame::Level_menu);
        if (!game)
            return;
        game->SwitchTo(MyGame::Level_LastLevel);
        game->Frame();   // the objects join their layers
        for (auto _ : state)
            game->Frame();
        game->Shutdown();
    }
    BENCHMARK(LastLevelFrame)->Unit(benchmark::kMillisecond);
}
