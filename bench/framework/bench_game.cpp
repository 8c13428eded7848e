// The game's level work: switching to a level of 1,000 animated sprites (the
// old level ends and is released, the engines are reset, the factory builds
// the new one), saving plus loading such a level whole, and the save a
// request makes of it (a file of "\Saves\" written whole, on the disk, in
// the previous one's place). Needs a display: the game owns a window and a
// renderer.

#include "Core_File.h"
#include "Marrowgate_Camera.h"
#include "Marrowgate_Game.h"
#include "Marrowgate_Layer.h"
#include "Marrowgate_Level.h"
#include "Marrowgate_Sprite.h"
#include "Marrowgate_SpriteAnimation.h"
#include "Marrowgate_Viewport.h"
#include "PAL_FileSystem.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>
#include <unistd.h>

namespace
{
    // Also the item count of one switch below, so changing it scales the reported rate along with
    // the level.
    constexpr int SpritesPerLevel = 1000;

    class SpriteLevels : public Marrowgate::LevelFactory
    {
    public:
        uint32_t GetLevelsCount() override { return 2; }

        // Both indices build the same content and differ only in name, so a switch costs the same
        // work in either direction. Sprites go on layer 1 and the camera on layer 2, which is why
        // the three layers are added first.
        Marrowgate::Level* CreateLevel(uint32_t index) override
        {
            auto* level = new Marrowgate::Level();
            level->SetName(index == 0 ? "first" : "second");
            for (int l = 0; l < 3; ++l)
                level->AddLayer(new Marrowgate::Layer(static_cast<float>(l)));
            Core::SmartPtr<Marrowgate::SpriteAnimation> walk =
                new Marrowgate::SpriteAnimation("\\BenchSprites\\walk.png", 4, 2, std::vector<float>(8, 0.05f));
            walk->SetName("walk");
            // One animation object serves all the sprites of a level; a new level makes its own.
            const Marrowgate::Sprite::AnimationList animations{walk};
            for (int i = 0; i < SpritesPerLevel; ++i)
            {
                auto* sprite = new Marrowgate::Sprite(animations);
                // Rows of 40, 20 units apart: sprite 0 lands at (0, 0), sprite 41 at (20, 20) and
                // the last, 999, at (780, 480).
                sprite->SetPosition(static_cast<float>(i % 40) * 20.0f, static_cast<float>(i / 40) * 20.0f);
                level->GetLayer(1)->AddGameObject(sprite);
            }
            auto* camera = new Marrowgate::Camera(45.0f);
            level->GetLayer(2)->AddGameObject(camera);
            auto* viewport = new Marrowgate::Viewport(0, 0, 320, 240);
            viewport->SetCamera(camera);
            level->AddViewport(viewport);
            return level;
        }

        void ResetLevelData() override {}
        // Finds no level by name and leaves the index argument unwritten; the benchmarks choose
        // levels by number.
        bool GetLevelIndex(const Core::String&, uint32_t&) override { return false; }
    };

    Engine::ApplicationSettings Small()
    {
        Engine::ApplicationSettings settings;
        settings.width = 320;
        settings.height = 240;
        settings.fullScreen = false;
        return settings;
    }

    class BenchGame : public Marrowgate::Game
    {
    public:
        BenchGame() : Game(new SpriteLevels(), Small(), 0) {}
        // Requests the level and performs the switch in the same call, so the measured time
        // includes no frame update.
        void SwitchTo(uint32_t index)
        {
            GoToLevel(index);
            PerformLevelSwitch();
        }
        void Frame() { UpdateFrame(1.0f / 60.0f); }
        // The save a request makes at the start of the next frame.
        void SaveNow(const Core::String& name)
        {
            SaveGame(name);
            ProcessPendingSaveLoad();
        }
    };

    // Returns null once the run is marked as skipped, so each caller has to test the result before
    // using the game.
    std::unique_ptr<BenchGame> MakeGame(benchmark::State& state)
    {
        if (std::getenv("DISPLAY") == nullptr)
        {
            state.SkipWithError("needs a display");
            return nullptr;
        }
        // Selects OpenAL Soft's null output, so no sound device is needed. It has to be set before
        // the game is constructed; the final 0 keeps a value already in the environment.
        setenv("ALSOFT_DRIVERS", "null", 0);
        auto game = std::make_unique<BenchGame>();
        game->Update();   // builds the first level
        game->Frame();    // commits its objects
        return game;
    }

    void SwitchToALevelOf1000Sprites(benchmark::State& state)
    {
        std::unique_ptr<BenchGame> game = MakeGame(state);
        if (!game)
            return;
        // The game starts on the first level, so the targets run 1, 0, 1, 0 and every iteration
        // moves to the other level.
        uint32_t next = 1;
        for (auto _ : state)
        {
            game->SwitchTo(next);
            next = 1 - next;
        }
        state.SetItemsProcessed(state.iterations() * SpritesPerLevel);
        game->Shutdown();
    }
    BENCHMARK(SwitchToALevelOf1000Sprites)->Unit(benchmark::kMillisecond);

    void SaveAndLoadALevelOf1000Sprites(benchmark::State& state)
    {
        std::unique_ptr<BenchGame> game = MakeGame(state);
        if (!game)
            return;
        std::size_t bytes = 0;
        for (auto _ : state)
        {
            // A new file for each iteration keeps the size that of one save instead of a growing
            // total.
            Core::MemoryFile file;
            game->Save(file);
            bytes = file.GetSize();
            game->Load(file);
            if (file.HasReadError())
            {
                state.SkipWithError("the saved game did not load");
                // SkipWithError does not leave the loop by itself; the break does, and the game is
                // still shut down below.
                break;
            }
        }
        state.counters["bytes"] = static_cast<double>(bytes);
        game->Shutdown();
    }
    BENCHMARK(SaveAndLoadALevelOf1000Sprites)->Unit(benchmark::kMillisecond);

    void SaveALevelOf1000Sprites(benchmark::State& state)
    {
        std::unique_ptr<BenchGame> game = MakeGame(state);
        if (!game)
            return;
        // The process id keeps benchmarks running at the same time from replacing or removing each
        // other's file.
        const std::string name = "bench_save_" + std::to_string(::getpid());
        const std::filesystem::path folder =
            std::filesystem::path(PAL::ToHostPath(Marrowgate::Game::GetDirectory().c_str())) / "Saves";
        std::error_code error;
        // A failure here is not tested on its own: without the folder there is no file, and the
        // size query after the loop reports that.
        std::filesystem::create_directories(folder, error);
        for (auto _ : state)
            game->SaveNow(name.c_str());
        const auto bytes = std::filesystem::file_size(folder / name, error);
        if (error)
            state.SkipWithError("the save was not written");
        else
            state.counters["bytes"] = static_cast<double>(bytes);
        // Runs after the size has been read; the error code overload keeps a missing file from
        // throwing before Shutdown.
        std::filesystem::remove(folder / name, error);
        game->Shutdown();
    }
    BENCHMARK(SaveALevelOf1000Sprites)->Unit(benchmark::kMillisecond);
}

// The core's program entry asks for it; the benchmark runs its own main.
Core::SmartPtr<Engine::Application> CreateApplication(const char* commandLine)
{
    (void)commandLine;
    return Core::SmartPtr<Engine::Application>(new BenchGame());
}
