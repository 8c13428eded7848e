// The final level, "LastLevel": the level switch that builds it (collision
// actors, 297 objects with their collision objects and bodies, the static
// geometry) and one full frame of it at 60 frames per second (object
// updates, physics, the collision step of its play field, drawing). Needs a
// display: the game owns a window and a renderer.

#include "Brevonia_MyGame.h"
#include "Brevonia_MyLevelFactory.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

namespace
{
    class BenchGame : public MyGame
    {
    public:
        BenchGame() : MyGame(MARROW_NEW MyLevelFactory(), Windowed(), Level_menu) {}

        static Engine::ApplicationSettings Windowed()
        {
            Engine::ApplicationSettings settings = GetStartSettings();
            settings.fullScreen = false;
            return settings;
        }

        void SwitchTo(uint32_t index)
        {
            GoToLevel(index);
            PerformLevelSwitch();
        }

        void Frame() { UpdateFrame(1.0f / 60.0f); }
    };

    std::unique_ptr<BenchGame> StartGame(benchmark::State& state)
    {
        if (std::getenv("DISPLAY") == nullptr)
        {
            state.SkipWithError("needs a display (DISPLAY is not set)");
            return nullptr;
        }
        setenv("ALSOFT_DRIVERS", "null", 0);
        auto game = std::make_unique<BenchGame>();
        game->Update();   // builds the menu
        return game;
    }

    void SwitchToLastLevel(benchmark::State& state)
    {
        std::unique_ptr<BenchGame> game = StartGame(state);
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
        std::unique_ptr<BenchGame> game = StartGame(state);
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
