// "level0", the second playable level (231 objects, its static collision):
// one game frame of it up to the render queue (objects' updates, physics,
// collision, contacts, node transforms and the queue's walk of the scene
// graph, without the OpenGL drawing), the same frame drawn on the display,
// and a level switch to it (the old level ends, the engines are reset, the
// factory builds the level anew). Needs a display: the game owns a window
// and a renderer.

#include "Brevonia_MyGame.h"
#include "Brevonia_MyLevelFactory.h"
#include "Collision_CollisionEngine.h"
#include "Engine_SceneGraph.h"
#include "Marrowgate_Camera.h"
#include "Marrowgate_Level.h"
#include "Marrowgate_Viewport.h"
#include "Physics_PhysicsEngine.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

namespace
{
    constexpr float FrameTime = 1.0f / 60.0f;

    class BenchGame : public MyGame
    {
    public:
        BenchGame() : MyGame(MARROW_NEW MyLevelFactory(), Windowed(), Level_level0) {}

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

        void DrawnFrame() { UpdateFrame(FrameTime); }

        // The game frame's order (Marrowgate::Game::UpdateFrame) without
        // input, GUI and network, ending where the drawing would begin:
        // every viewport's camera culls the scene graph into the render
        // queue, which is then emptied instead of drawn.
        void Frame()
        {
            OnUpdate(FrameTime);
            Marrowgate::Level* level = GetCurrentLevel();
            level->UpdateFrame(FrameTime);
            level->PostUpdate(FrameTime);
            level->PrePhysicsUpdate(FrameTime);
            GetPhysicsEngine()->Update(FrameTime);
            GetCollisionEngine()->Update(FrameTime);
            OnPostCollision(FrameTime);
            GetPhysicsEngine()->PostCollisionUpdate(FrameTime);
            level->SyncNodes();
            Engine::SceneGraph& graph = *GetSceneGraph();
            graph.Update(FrameTime);
            for (uint32_t i = 0; i < level->GetViewportsCount(); ++i)
            {
                const Marrowgate::Viewport& viewport = *level->GetViewport(i);
                const Engine::Viewport& area = *viewport.GetEngineViewport();
                Math::Frustum frustum;
                viewport.GetCamera()->GetCameraNode()->ComputeFrustum(frustum, area.GetWidth(), area.GetHeight());
                graph.SetViewportIndex(static_cast<int>(i));
                graph.Render(frustum);
                benchmark::DoNotOptimize(graph.GetRenderQueue());
                graph.GetRenderQueue().Clear();
            }
        }
    };

    std::unique_ptr<BenchGame> StartLevel0(benchmark::State& state)
    {
        if (std::getenv("DISPLAY") == nullptr)
        {
            state.SkipWithError("needs a display");
            return nullptr;
        }
        setenv("ALSOFT_DRIVERS", "null", 0);
        auto game = std::make_unique<BenchGame>();
        // Builds the level, then lets the queued objects start and settle.
        game->Update();
        for (int i = 0; i < 30; ++i)
            game->DrawnFrame();
        return game;
    }

    void Level0Frame(benchmark::State& state)
    {
        std::unique_ptr<BenchGame> game = StartLevel0(state);
        if (!game)
            return;
        for (auto _ : state)
            game->Frame();
        game->Shutdown();
    }
    BENCHMARK(Level0Frame)->Unit(benchmark::kMicrosecond);

    void Level0DrawnFrame(benchmark::State& state)
    {
        std::unique_ptr<BenchGame> game = StartLevel0(state);
        if (!game)
            return;
        for (auto _ : state)
            game->DrawnFrame();
        game->Shutdown();
    }
    BENCHMARK(Level0DrawnFrame)->Unit(benchmark::kMillisecond);

    void SwitchToLevel0(benchmark::State& state)
    {
        std::unique_ptr<BenchGame> game = StartLevel0(state);
        if (!game)
            return;
        for (auto _ : state)
            game->SwitchTo(MyGame::Level_level0);
        game->Shutdown();
    }
    BENCHMARK(SwitchToLevel0)->Unit(benchmark::kMillisecond);
}
