#pragma once

// The framework demo's level factory and game: two levels with three layers
// each (a backdrop of drifting rings, the static collision geometry read from
// a file and shown as lines, a front layer with bouncing balls), one camera
// and one viewport per level. Space (or N) switches to the next level and
// wraps to the first, Escape ends the game.

#include "Engine_Application.h"
#include "Input_Keyboard.h"
#include "Marrowgate_Camera.h"
#include "Marrowgate_Circle.h"
#include "Marrowgate_Game.h"
#include "Marrowgate_Layer.h"
#include "Marrowgate_Level.h"
#include "Marrowgate_Viewport.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <system_error>

namespace FrameworkDemo
{
    constexpr int WindowWidth = 800;
    constexpr int WindowHeight = 600;
    constexpr int KeyN = 66;

    // The level's static geometry: a floor with a step and a ramp, walls,
    // and two round obstacles.
    const char* const Geometry[2] = {
        "Segments 6\n"
        "40,60,300,60,1,1\n300,60,300,120,1,2\n300,120,520,120,1,3\n520,120,760,40,1,4\n"
        "40,60,40,560,1,5\n760,40,760,560,1,6\n"
        "Circles 2\n200,260,40,1,7\n600,300,60,1,8\n",
        "Segments 5\n"
        "40,300,200,80,1,1\n200,80,600,80,1,2\n600,80,760,300,1,3\n"
        "120,420,320,420,1,4\n480,420,680,420,1,5\n"
        "Circles 3\n400,220,50,1,6\n150,520,25,1,7\n650,520,25,1,8\n",
    };

    // The level's geometry as a file in the temporary folder, for the layer
    // to read; the caller removes it once read. Its name is the run's own,
    // so that demos and tests side by side never share one.
    inline std::string GeometryFile(uint32_t level)
    {
        static const std::string run = std::to_string(std::random_device()());
        const std::filesystem::path file = std::filesystem::temp_directory_path() /
                                           ("framework_demo_" + run + "_level" + std::to_string(level) + ".txt");
        if (std::FILE* out = std::fopen(file.c_str(), "wb"))
        {
            std::fputs(Geometry[level % 2], out);
            std::fclose(out);
        }
        return file.string();
    }

    // A ring that drifts along a circle.
    class Drifter : public Marrowgate::Circle
    {
    public:
        Drifter(float radius, float x, float y, float phase) : Circle(radius), originX(x), originY(y), time(phase)
        {
            SetPosition(x, y);
        }
        void Update(float dt) override
        {
            time += dt;
            SetPosition(originX + 30.0f * std::cos(time), originY + 20.0f * std::sin(time * 1.3f));
        }

    private:
        float originX;
        float originY;
        float time;
    };

    // A ball that bounces inside the window.
    class Bouncer : public Marrowgate::Circle
    {
    public:
        Bouncer(float x, float y, float vx, float vy) : Circle(12.0f), velocityX(vx), velocityY(vy)
        {
            SetPosition(x, y);
        }
        void Update(float dt) override
        {
            float x = GetPositionX() + velocityX * dt;
            float y = GetPositionY() + velocityY * dt;
            if (x < 52.0f || x > 748.0f)
                velocityX = -velocityX;
            if (y < 52.0f || y > 548.0f)
                velocityY = -velocityY;
            SetPosition(std::fmin(std::fmax(x, 52.0f), 748.0f), std::fmin(std::fmax(y, 52.0f), 548.0f));
        }

    private:
        float velocityX;
        float velocityY;
    };

    class DemoFactory : public Marrowgate::LevelFactory
    {
    public:
        uint32_t GetLevelsCount() override { return 2; }

        Marrowgate::Level* CreateLevel(uint32_t index) override
        {
            if (index >= 2)
                return nullptr;
            const bool meadow = index == 0;
            auto* level = new Marrowgate::Level();
            level->SetName(meadow ? "meadow" : "cavern");

            auto* back = new Marrowgate::Layer(-40.0f);
            back->SetName("backdrop");
            auto* ground = new Marrowgate::Layer(0.0f);
            ground->SetName("ground");
            auto* front = new Marrowgate::Layer(1.0f);
            front->SetName("front");
            level->AddLayer(back);
            level->AddLayer(ground);
            level->AddLayer(front);

            for (int i = 0; i < 6; ++i)
            {
                auto* ring = new Drifter(30.0f + 12.0f * static_cast<float>(i), 120.0f + 110.0f * static_cast<float>(i),
                                         meadow ? 420.0f : 180.0f, static_cast<float>(i));
                ring->SetModulationColor(meadow ? Math::Color(0.5f, 0.8f, 0.5f, 1.0f) : Math::Color(0.6f, 0.5f, 0.9f, 1.0f));
                back->AddGameObject(ring);
            }

            ground->SetCollisionProperties(Math::Point2D(0.0f, 0.0f), WindowWidth, WindowHeight, 100);
            const std::string geometry = GeometryFile(index);
            ground->ReadInformation_StaticCollision(geometry.c_str());
            std::error_code ignored;
            std::filesystem::remove(geometry, ignored);
            ground->SetCollisionDataColor(meadow ? Math::Color(1.0f, 0.9f, 0.3f, 1.0f) : Math::Color(0.3f, 0.9f, 1.0f, 1.0f));
            ground->SetVisibleCollisionData(true);

            for (int i = 0; i < 4; ++i)
            {
                auto* ball = new Bouncer(100.0f + 150.0f * static_cast<float>(i), 300.0f + 40.0f * static_cast<float>(i),
                                         meadow ? 140.0f : -180.0f, 90.0f + 30.0f * static_cast<float>(i));
                ball->SetModulationColor(Math::Color(1.0f, 0.4f + 0.15f * static_cast<float>(i), 0.3f, 1.0f));
                front->AddGameObject(ball);
            }

            // One world unit is one pixel at depth 0 under a 45-degree camera.
            auto* camera = new Marrowgate::Camera(45.0f);
            camera->SetPosition(WindowWidth / 2.0f, WindowHeight / 2.0f);
            camera->SetZOrder(static_cast<float>(WindowHeight / 2.0 / std::tan(22.5 * M_PI / 180.0)));
            front->AddGameObject(camera);

            auto* viewport = new Marrowgate::Viewport(0, 0, WindowWidth, WindowHeight);
            viewport->SetName("main");
            viewport->SetCamera(camera);
            viewport->SetClearColor(meadow ? Math::Color(0.08f, 0.15f, 0.1f, 1.0f) : Math::Color(0.08f, 0.06f, 0.15f, 1.0f));
            level->AddViewport(viewport);
            return level;
        }

        void ResetLevelData() override {}

        bool GetLevelIndex(const Core::String& name, uint32_t& index) override
        {
            if (name == "meadow" || name == "cavern")
            {
                index = name == "meadow" ? 0 : 1;
                return true;
            }
            return false;
        }
    };

    inline Engine::ApplicationSettings DemoSettings()
    {
        Engine::ApplicationSettings settings;
        settings.width = WindowWidth;
        settings.height = WindowHeight;
        settings.fullScreen = false;
        return settings;
    }

    class DemoGame : public Marrowgate::Game
    {
    public:
        DemoGame() : Game(new DemoFactory(), DemoSettings(), 0)
        {
            SetDesiredFrameRate(60.0);
            LockFrameRate(true);
            GetWindow().SetTitle("Marrowgate framework demo");
        }

        void OnUpdate(float dt) override
        {
            (void)dt;
            Input::Keyboard* keyboard = GetKeyboard().Get();
            if (keyboard == nullptr)
                return;
            if (keyboard->IsTriggered(Input::KeyEscape))
                Exit();
            if (keyboard->IsTriggered(Input::KeySpace) || keyboard->IsTriggered(KeyN))
            {
                if (GetCurrentLevelIndex() + 1 < GetLevelsCount())
                    GoToNextLevel();
                else
                    GoToFirstLevel();
            }
        }
    };
}
