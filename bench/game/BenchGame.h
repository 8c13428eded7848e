#pragma once

// The game in a window of its own for the game's benchmarks: it switches
// levels at once and runs single frames at 60 frames per second. Needs a
// display: the game owns a window and a renderer.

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

    // The game with its start level built, on OpenAL's silent backend; null,
    // with the benchmark skipped, without a display.
    static std::unique_ptr<BenchGame> Start(benchmark::State& state, uint32_t startLevel)
    {
        if (std::getenv("DISPLAY") == nullptr)
        {
            state.SkipWithError("needs a display");
            return nullptr;
        }
        setenv("ALSOFT_DRIVERS", "null", 0);
        auto game = std::make_unique<BenchGame>(startLevel);
        game->Update();
        return game;
    }

    void SwitchTo(uint32_t index)
    {
        GoToLevel(index);
        PerformLevelSwitch();
    }

    void Frame() { UpdateFrame(1.0f / 60.0f); }
};
