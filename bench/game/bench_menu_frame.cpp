// One frame of the main menu (twelve objects, ten of them tested by the
// collision step while they stand still):
//   MenuUpdateAndQueue  the game work of the frame (the menu's class, every
//                       object's update, physics, the collision step, the
//                       scene graph's update) and the build of the render
//                       queue through "camera0", emptied without drawing;
//   MenuFrame           the whole frame as the game runs it, drawing through
//                       the OpenGL renderer (Mesa's on the test machines).
// Needs a display: the game owns a window and a renderer.

#include "Brevonia_MyGame.h"
#include "Brevonia_MyLevelFactory.h"
#include "Collision_CollisionEngine.h"
#include "Marrowgate_Camera.h"
#include "Marrowgate_GameObjectLookup.h"
#include "Marrowgate_Level.h"
#include "Physics_PhysicsEngine.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

namespace
{
    constexpr float FrameTime = 1.0f / 60.0f;

    class MenuGame : public MyGame
    {
    public:
        MenuGame() : MyGame(MARROW_NEW MyLevelFactory(), Windowed(), Level_menu) {}

        static Engine::ApplicationSettings Windowed()
        {
            Engine::ApplicationSettings settings = GetStartSettings();
            settings.fullScreen = false;
            return settings;
        }

        void Frame() { UpdateFrame(FrameTime); }

        void UpdateAndQueue()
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
            const Core::SmartPtr<Engine::Camera>& camera =
                Marrowgate::GetGameObjectByName<Marrowgate::Camera>("camera0")->GetCameraNode();
            graph.GetRenderQueue().SetCamera(camera);
            graph.Render(camera->GetFrustum());
            graph.GetRenderQueue().Clear();
        }
    };

    std::unique_ptr<MenuGame> StartMenu(benchmark::State& state)
    {
        if (std::getenv("DISPLAY") == nullptr)
        {
            state.SkipWithError("needs a display");
            return nullptr;
        }
        setenv("ALSOFT_DRIVERS", "null", 0);
        auto game = std::make_unique<MenuGame>();
        game->Update();   // builds the menu
        // The system pointer over the play button, where the keyboard
        // highlight starts too.
        game->GetMouse()->SetPosition(212, 644);
        for (int i = 0; i < 10; ++i)
            game->Frame();
        return game;
    }

    // Runs one frame of the kind given for every iteration.
    void RunMenu(benchmark::State& state, void (MenuGame::*frame)())
    {
        std::unique_ptr<MenuGame> game = StartMenu(state);
        if (!game)
            return;
        for (auto _ : state)
            (game.get()->*frame)();
        game->Shutdown();
    }

    void MenuUpdateAndQueue(benchmark::State& state) { RunMenu(state, &MenuGame::UpdateAndQueue); }
    BENCHMARK(MenuUpdateAndQueue)->Unit(benchmark::kMicrosecond);

    void MenuFrame(benchmark::State& state) { RunMenu(state, &MenuGame::Frame); }
    BENCHMARK(MenuFrame)->Unit(benchmark::kMicrosecond);
}
