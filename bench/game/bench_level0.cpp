// "level0", the second playable level (231 objects, its static collision):
// one game frame of it up to the render queue (objects' updates, physics,
// collision, contacts, node transforms and the queue's walk of the scene
// graph, without the OpenGL drawing), the same frame drawn on the display,
// and a level switch to it (the old level ends, the engines are reset, the
// factory builds the level anew). Needs a display: the game owns a window
// and a renderer.

#include "Bench_MyGame.h"
#include "Collision_CollisionEngine.h"
#include "Engine_SceneGraph.h"
#include "Marrowgate_Camera.h"
#include "Marrowgate_Level.h"
#include "Marrowgate_Viewport.h"
#include "Physics_PhysicsEngine.h"

#include <benchmark/benchmark.h>

namespace
{
    constexpr float FrameTime = 1.0f / 60.0f;

    class Level0Game : public BenchGame
    {
    public:
        Level0Game() : BenchGame(Level_level0) {}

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

    template <class Step>
    void OnLevel0(benchmark::State& state, Step step)
    {
        std::unique_ptr<Level0Game> game = StartBenchGame<Level0Game>(state);
        if (!game)
            return;
        // Lets the built objects start and settle.
        for (int i = 0; i < 30; ++i)
            game->DrawnFrame();
        for (auto _ : state)
            step(*game);
        game->Shutdown();
    }

    void Level0Frame(benchmark::State& state)
    {
        OnLevel0(state, [](Level0Game& game) { game.Frame(); });
    }
    BENCHMARK(Level0Frame)->Unit(benchmark::kMicrosecond);

    void Level0DrawnFrame(benchmark::State& state)
    {
        OnLevel0(state, [](Level0Game& game) { game.DrawnFrame(); });
    }
    BENCHMARK(Level0DrawnFrame)->Unit(benchmark::kMillisecond);

    void SwitchToLevel0(benchmark::State& state)
    {
        OnLevel0(state, [](Level0Game& game) { game.SwitchTo(MyGame::Level_level0); });
    }
    BENCHMARK(SwitchToLevel0)->Unit(benchmark::kMillisecond);
}
