// A level switch to each screen of the game: the old level ends and is
// released, the engines are reset, and the level factory builds the screen
// anew (collision actors, layers, camera, viewport and content). Needs a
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
        BenchGame() : MyGame(MARROW_NEW MyLevelFactory(), Windowed(), Level_opening) {}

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
    };

    void SwitchToScreen(benchmark::State& state)
    {
        if (std::getenv("DISPLAY") == nullptr)
        {
            state.SkipWithError("needs a display");
            return;
        }
        setenv("ALSOFT_DRIVERS", "null", 0);
        auto game = std::make_unique<BenchGame>();
        game->Update();   // builds the first level
        const auto screen = static_cast<uint32_t>(state.range(0));
        for (auto _ : state)
            game->SwitchTo(screen);
        state.SetLabel(MyLevelFactory::GetLevelName(screen));
        game->Shutdown();
    }
    BENCHMARK(SwitchToScreen)
        ->Arg(MyGame::Level_menu)
        ->Arg(MyGame::Level_Howto)
        ->Arg(MyGame::Level_Gameover)
        ->Arg(MyGame::Level_LevelClear)
        ->Arg(MyGame::Level_intermediate)
        ->Arg(MyGame::Level_opening)
        ->Arg(MyGame::Level_credits)
        ->Arg(MyGame::Level_gameclear)
        ->Unit(benchmark::kMillisecond);
}
