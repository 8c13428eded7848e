#pragma once

// The game on its real level factory in a window, for the benchmarks of its
// levels and screens. Needs a display: the game owns a window and a renderer.

#include "Brevonia_MyGame.h"
#include "Brevonia_MyLevelFactory.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <memory>

class BenchGame : public MyGame
{
public:
    explicit BenchGame(uint32_t startLevel) : MyGame(MARROW_NEW MyLevelFactory(), Windowed(), startLevel) {}

    static Engine::ApplicationSettings Windowed()
    {
        Engine::ApplicationSettings settings = GetStartSettings();
        settings.fullScreen = false;
        return settings;
    }

    // The switch at once, as the next frame would make it.
    void SwitchTo(uint32_t index)
    {
        GoToLevel(index);
        PerformLevelSwitch();
    }
};

// A game of class Game (a BenchGame made from no arguments, or from the
// start level) with its first level built; null, and the benchmark skipped,
// without a display.
template <class Game, class... Arguments>
std::unique_ptr<Game> StartBenchGame(benchmark::State& state, Arguments... arguments)
{
    if (std::getenv("DISPLAY") == nullptr)
    {
        state.SkipWithError("needs a display");
        return nullptr;
    }
    setenv("ALSOFT_DRIVERS", "null", 0);
    auto game = std::make_unique<Game>(arguments...);
    game->Update();
    return game;
}
