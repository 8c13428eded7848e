#pragma once

// A small game for the framework's tests: a level factory of traced levels
// (three layers each, one camera and one viewport), a game whose hooks write
// into a shared trace, and helpers for the "\Saves" folder. Needs the virtual
// display (a game owns a window and a renderer).

#include "Collision_CollisionActor.h"
#include "Marrowgate_Camera.h"
#include "Marrowgate_Game.h"
#include "Marrowgate_GameObject.h"
#include "Marrowgate_Layer.h"
#include "Marrowgate_Level.h"
#include "Marrowgate_Viewport.h"
#include "PAL_FileSystem.h"
#include "Test_MessageBoxCapture.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <unistd.h>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace GameTest
{
    inline std::string Str(const Core::String& text)
    {
        return std::string(text.data(), text.size());
    }

    inline std::vector<std::string>& Trace()
    {
        static std::vector<std::string> trace;
        return trace;
    }

    inline void Note(const std::string& event)
    {
        Trace().push_back(event);
    }

    // An object that notes its hooks as "<name>.<hook>".
    class TracedObject : public Marrowgate::GameObject
    {
    public:
        explicit TracedObject(const char* objectName) { SetName(objectName); }
        void OnStart() override { Note(Str(GetName()) + ".OnStart"); }
        void OnEnd() override { Note(Str(GetName()) + ".OnEnd"); }
        void Update(float dt) override
        {
            (void)dt;
            Note(Str(GetName()) + ".Update");
            if (onUpdate)
                onUpdate(*this);
        }
        void PostUpdate(float dt) override
        {
            (void)dt;
            Note(Str(GetName()) + ".PostUpdate");
        }
        void PrePhysicsUpdate(float dt) override
        {
            (void)dt;
            Note(Str(GetName()) + ".PrePhysicsUpdate");
        }
        void (*onUpdate)(TracedObject& self) = nullptr;
    };

    class TracedLayer : public Marrowgate::Layer
    {
    public:
        explicit TracedLayer(float z) : Layer(z) {}
        void OnUpdate(float dt) override
        {
            (void)dt;
            Note(Str(GetName()) + ".OnUpdate");
        }
    };

    class TracedLevel : public Marrowgate::Level
    {
    public:
        void OnStart() override { Note(Str(GetName()) + ".OnStart"); }
        void OnEnd() override { Note(Str(GetName()) + ".OnEnd"); }
        void Update(float dt) override
        {
            (void)dt;
            Note(Str(GetName()) + ".Update");
        }
    };

    // Level "level<index>": layers "back", "middle", "front" at z 0, 10, 20,
    // a camera in "front" and a viewport drawing through it.
    template <class LevelType = Marrowgate::Level, class LayerType = Marrowgate::Layer>
    LevelType* MakeLevelOfThreeLayers(uint32_t index)
    {
        auto* level = new LevelType();
        level->SetName(("level" + std::to_string(index)).c_str());
        const char* names[3] = {"back", "middle", "front"};
        for (int i = 0; i < 3; ++i)
        {
            auto* layer = new LayerType(10.0f * static_cast<float>(i));
            layer->SetName(names[i]);
            level->AddLayer(layer);
        }
        auto* camera = new Marrowgate::Camera(45.0f);
        camera->SetName("camera");
        level->GetLayer(2)->AddGameObject(camera);
        auto* viewport = new Marrowgate::Viewport(0, 0, 160, 120);
        viewport->SetCamera(camera);
        level->AddViewport(viewport);
        return level;
    }

    // Levels "level0" .. "level<n-1>" as MakeLevelOfThreeLayers makes them,
    // with one traced object in "middle" when traced is set.
    class TestFactory : public Marrowgate::LevelFactory
    {
    public:
        // Tests keep the factory on their stack: the extra reference stops the
        // game's release from deleting it.
        explicit TestFactory(uint32_t levels = 3) : count(levels) { AddReference(); }

        uint32_t GetLevelsCount() override { return count; }

        Marrowgate::Level* CreateLevel(uint32_t index) override
        {
            if (index >= count)
                return nullptr;
            ++created;
            Marrowgate::Level* level = MakeLevelOfThreeLayers<TracedLevel, TracedLayer>(index);
            if (traced)
                level->GetLayer(1)->AddGameObject(new TracedObject("object"));
            return level;
        }

        void ResetLevelData() override { ++resets; }

        bool GetLevelIndex(const Core::String& name, uint32_t& index) override
        {
            for (uint32_t i = 0; i < count; ++i)
            {
                if (name == ("level" + std::to_string(i)).c_str())
                {
                    index = i;
                    return true;
                }
            }
            return false;
        }

        uint32_t count;
        bool traced = false;
        int created = 0;
        int resets = 0;
    };

    inline Engine::ApplicationSettings SmallWindow()
    {
        Engine::ApplicationSettings settings;
        settings.width = 160;
        settings.height = 120;
        settings.fullScreen = false;
        settings.vsync = false;
        return settings;
    }

    class TestGame : public Marrowgate::Game
    {
    public:
        TestGame(TestFactory* factory, uint32_t start = 0) : Game(factory, SmallWindow(), start) {}

        void OnGameStart() override { Note("Game.OnGameStart"); }
        void OnGameEnd() override { Note("Game.OnGameEnd"); }
        void OnUpdate(float dt) override
        {
            Note("Game.OnUpdate");
            seenSteps.push_back(dt);
            if (onUpdate)
                onUpdate(*this);
        }
        void OnPostCollision(float dt) override
        {
            (void)dt;
            Note("Game.OnPostCollision");
        }

        // One frame with a chosen time step (the measured one is not
        // predictable in a test).
        void Step(float dt = 1.0f / 60.0f) { UpdateFrame(dt); }
        // The first frame: creates the level, does no frame work.
        void Start() { Update(); }

        using Game::PlayReplayFrame;
        // Why a save of the game as it stands would not be written, or null.
        const char* SaveRefusal() const { return FindSaveRefusal(); }

        std::vector<float> seenSteps;
        void (*onUpdate)(TestGame& game) = nullptr;
    };

    // A collision actor of one animation of one frame, its bounding rectangle
    // reaching half each way from the origin, given to the game's assets.
    inline Collision2D::CollisionActor* AddOneFrameActor(Marrowgate::Game& game, float half)
    {
        auto* actor = new Collision2D::CollisionActor();
        auto* animation = new Collision2D::CollisionAnimation();
        auto* frame = new Collision2D::CollisionFrame();
        frame->SetBoundingRectangle(Collision2D::MarrowRect(half, -half, half, -half), true);
        animation->AddCollisionFrame(frame);
        actor->AddCollisionAnimation(animation);
        game.AddCollisionAsset(actor);
        return actor;
    }

    // The "\Saves" folder beside the test executable, created for the test.
    inline std::filesystem::path SavesFolder()
    {
        std::filesystem::path folder =
            std::filesystem::path(PAL::ToHostPath(Marrowgate::Game::GetDirectory().c_str())) / "Saves";
        std::filesystem::create_directories(folder);
        return folder;
    }

    // The first object of that name in the current level, or null.
    inline Marrowgate::GameObject* Find(Marrowgate::Game& game, const char* objectName)
    {
        Marrowgate::Level::ObjectList list;
        if (game.GetCurrentLevel() != nullptr)
            game.GetCurrentLevel()->GetGameObjectsByName(objectName, list);
        return list.empty() ? nullptr : list.front();
    }

    inline std::vector<char> ReadBytes(const std::filesystem::path& path)
    {
        std::FILE* file = std::fopen(path.c_str(), "rb");
        std::vector<char> bytes;
        if (file == nullptr)
            return bytes;
        char buffer[4096];
        std::size_t read = 0;
        while ((read = std::fread(buffer, 1, sizeof(buffer), file)) > 0)
            bytes.insert(bytes.end(), buffer, buffer + read);
        std::fclose(file);
        return bytes;
    }

    inline void WriteBytes(const std::filesystem::path& path, const std::vector<char>& bytes)
    {
        std::FILE* file = std::fopen(path.c_str(), "wb");
        ASSERT_NE(file, nullptr);
        if (!bytes.empty())
            std::fwrite(bytes.data(), 1, bytes.size(), file);
        std::fclose(file);
    }

    // A name for this test's files in "\Saves" (tests run in parallel).
    inline std::string UniqueName(const char* stem)
    {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        return std::string(stem) + "_" + info->name() + "_" + std::to_string(::getpid());
    }

    // Skips a test that needs the virtual display when there is none.
    class GameFixture : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            if (std::getenv("DISPLAY") == nullptr)
                GTEST_SKIP() << "needs a display";
            // No sound device is needed: OpenAL's silent backend.
            setenv("ALSOFT_DRIVERS", "null", 0);
            SavesFolder();
            Trace().clear();
        }

        MessageBoxCapture boxes;
    };

    // A test game started on its first level before each test and shut down
    // after it.
    class StartedGameFixture : public GameFixture
    {
    protected:
        void SetUp() override
        {
            GameFixture::SetUp();
            if (IsSkipped())
                return;
            game = std::make_unique<TestGame>(&factory);
            game->Start();
            ASSERT_NE(game->GetCurrentLevel(), nullptr);
        }

        void TearDown() override
        {
            if (game)
                game->Shutdown();
            game.reset();
        }

        TestFactory factory;
        std::unique_ptr<TestGame> game;
    };
}
