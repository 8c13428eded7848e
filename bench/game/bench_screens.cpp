// A level switch to each screen of the game: the old level ends and is
// released, the engines are reset, and the level factory builds the screen
// anew (collision actors, layers, camera, viewport and content). Needs a
// display: the game owns a window and a renderer.

#include "BenchGame.h"

namespace
{
    void SwitchToScreen(benchmark::State& state)
    {
        std::unique_ptr<BenchGame> game = BenchGame::Start(state, MyGame::Level_opening);
        if (!game)
            return;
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
