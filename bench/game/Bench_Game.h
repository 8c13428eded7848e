#pragma once

// MyGame for the game's benchmarks: the real level factory in a window of
// its own (the benchmarks need a display), level switches done on request,
// and the frame's parts run one by one.

#include "Brevonia_MyGame.h"
#include "Brevonia_MyLevelFactory.h"
#include "Engine_SceneGraph.h"
#include "Marrowgate_Camera.h"
#include "Marrowgate_Level.h"
#include "Marrowgate_Viewport.h"
#include "Physics_PhysicsEngine.h"
#include "Collision_CollisionEngine.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

namespace Bench
{
    class BenchGame : public MyGame
    {
    public:
        BenchGame() : MyGame(MARROW_NEW MyLevelFactory(), Windowed(), Level_opening) {}
        // On a level factory of the benchmark's own (the game takes it over).
        BenchGame(MyLevelFactory* factory, uint32_t startLevel) : MyGame(factory, Windowed(), startLevel) {}

        static Engine::ApplicationSettings Windowed()
        {
            Engine::ApplicationSettings settings = GetStartSettings();
            settings.fullScreen = false;
            return settings;
        }

        // False, with the benchmark skipped, without a display.
        static bool CanRun(benchmark::State& state)
        {
            if (std::getenv("DISPLAY") == nullptr)
            {
                state.SkipWithError("needs a display");
                return false;
            }
            setenv("ALSOFT_DRIVERS", "null", 0);
            return true;
        }

        void SwitchTo(uint32_t index)
        {
            GoToLevel(index);
            PerformLevelSwitch();
        }

        // A game on the level of that index, every object started and settled.
        static std::unique_ptr<BenchGame> StartAt(uint32_t index, float frameTime)
        {
            auto game = std::make_unique<BenchGame>();
            game->Update();   // builds the opening screen
            game->SwitchTo(index);
            for (int i = 0; i < 60; ++i)
                game->Frame(frameTime);
            return game;
        }

        // A whole frame, drawing included.
        void Frame(float dt) { UpdateFrame(dt); }

        // The frame's game work, in the frame's order, without input and
        // drawing: the game's and the level's updates, physics, collision,
        // contacts and the node transforms.
        void Logic(float dt)
        {
            ObjectUpdates(dt);
            Simulation(dt);
        }

        // The game's and the level's updates: every object's own work.
        void ObjectUpdates(float dt)
        {
            Marrowgate::Level* level = GetCurrentLevel();
            OnUpdate(dt);
            level->UpdateFrame(dt);
            level->PostUpdate(dt);
            level->PrePhysicsUpdate(dt);
        }

        // Physics, collision, contacts and the node transforms.
        void Simulation(float dt)
        {
            Marrowgate::Level* level = GetCurrentLevel();
            GetPhysicsEngine()->Update(dt);
            GetCollisionEngine()->Update(dt);
            OnPostCollision(dt);
            GetPhysicsEngine()->PostCollisionUpdate(dt);
            level->SyncNodes();
            GetSceneGraph()->Update(dt);
        }

        // The render queue of the level's viewport, collected through its
        // camera's view and then dropped undrawn.
        void BuildRenderQueue()
        {
            const auto& factory = static_cast<const MyLevelFactory&>(*GetLevelFactory());
            Engine::SceneGraph& graph = *GetSceneGraph();
            const Engine::Camera& camera = *factory.viewport->GetCamera()->GetCameraNode();
            camera.ComputeFrustum(graph.frustum, static_cast<int>(GetResolutionWidth()),
                                  static_cast<int>(GetResolutionHeight()));
            graph.SetViewportCount(1);
            graph.SetViewportIndex(0);
            graph.Render(graph.frustum);
            graph.GetRenderQueue().Clear();
        }
    };
}
