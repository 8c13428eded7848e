// The first level, "firstlevel": the level switch that builds its 350
// objects and geometry, and one frame of it at 1/60 s, split into the game
// work (updates, physics, collision, contacts, node transforms), the render
// queue's collection, and the whole frame with its drawing. Needs a display.

#include "Bench_Game.h"

#include <memory>

namespace
{
    constexpr float FrameTime = 1.0f / 60.0f;

    void SwitchToFirstlevel(benchmark::State& state)
    {
        if (!Bench::BenchGame::CanRun(state))
            return;
        auto game = std::make_unique<Bench::BenchGame>();
        game->Update();
        for (auto _ : state)
            game->SwitchTo(MyGame::Level_firstlevel);
        game->Shutdown();
    }
    BENCHMARK(SwitchToFirstlevel)->Unit(benchmark::kMillisecond);

    // Runs work on a started first level once per iteration.
    template <class Work>
    void OnFirstlevel(benchmark::State& state, Work work)
    {
        if (!Bench::BenchGame::CanRun(state))
            return;
        auto game = Bench::BenchGame::StartAt(MyGame::Level_firstlevel, FrameTime);
        for (auto _ : state)
            work(*game);
        game->Shutdown();
    }

    void FirstlevelFrameLogic(benchmark::State& state)
    {
        OnFirstlevel(state, [](Bench::BenchGame& game) { game.Logic(FrameTime); });
    }
    BENCHMARK(FirstlevelFrameLogic)->Unit(benchmark::kMicrosecond);

    void FirstlevelRenderQueue(benchmark::State& state)
    {
        OnFirstlevel(state, [](Bench::BenchGame& game) { game.BuildRenderQueue(); });
    }
    BENCHMARK(FirstlevelRenderQueue)->Unit(benchmark::kMicrosecond);

    // Logic and queue together: the frame's work short of the drawing.
    void FirstlevelFrameWithoutDrawing(benchmark::State& state)
    {
        OnFirstlevel(state, [](Bench::BenchGame& game) {
            game.Logic(FrameTime);
            game.BuildRenderQueue();
        });
    }
    BENCHMARK(FirstlevelFrameWithoutDrawing)->Unit(benchmark::kMicrosecond);

    // The real frame, drawing through the OpenGL driver included (Mesa's
    // software renderer on a virtual display).
    void FirstlevelFullFrame(benchmark::State& state)
    {
        OnFirstlevel(state, [](Bench::BenchGame& game) { game.Frame(FrameTime); });
    }
    BENCHMARK(FirstlevelFullFrame)->Unit(benchmark::kMicrosecond);
}
