// The cursor sprite is drawn under the pointer on every screen that has one
// and on each playable level's pause panel, and in a level of any camera
// depth and any depth of the sprite: its position, taken through the level's
// camera and the renderer's viewport as the frame was drawn, is the pointer's
// pixel, in the middle of the view and near its edges.

#include "PlayTest.h"

#include "Brevonia_AnimationSheets.h"
#include "Brevonia_ContentSets.h"
#include "Brevonia_Input.h"
#include "Engine_Camera.h"
#include "Marrowgate_Camera.h"
#include "Math_Vector3D.h"
#include "Renderer_IRenderer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>

namespace
{
    struct Pixel
    {
        float x = 0.0f;
        float y = 0.0f;  // from the bottom row, as the mouse counts
    };

    // Where the renderer draws the object's origin: its world place seen by
    // "camera0" in the viewport of the last frame.
    bool DrawnAt(PlayTest::Session& play, const Marrowgate::GameObject& object, Pixel& drawn)
    {
        const auto* camera = play.Find<Marrowgate::Camera>("camera0");
        Core::SmartPtr<Renderer::IRenderer> renderer = play.Game().GetRenderer();
        if (camera == nullptr || !camera->GetCameraNode() || !renderer)
            return false;
        Engine::Camera& lens = *camera->GetCameraNode();
        const Renderer::ViewportRect viewport = renderer->GetViewport();
        const Math::Matrix4x4 model = renderer->GetModelMatrix();
        lens.Begin(*renderer, viewport.width, viewport.height);
        renderer->SetModelMatrix(object.GetNode()->GetWorldMatrix());
        Math::Vector3D window;
        const bool projected = renderer->Project(window, Math::Vector3D(0.0f, 0.0f, 0.0f));
        lens.End(*renderer);
        renderer->SetModelMatrix(model);
        drawn = Pixel{window.x, window.y};
        return projected;
    }

    struct Screen
    {
        uint32_t level;
        const char* name;
        bool paused;  // a playable level, looked at on its pause panel
    };

    // Names the screen in test listings.
    void PrintTo(const Screen& screen, std::ostream* out)
    {
        *out << screen.name;
    }

    // One CTest entry per screen, so that they run side by side.
    class CursorUnderPointer : public PlayTest::Fixture, public ::testing::WithParamInterface<Screen>
    {
    };

    const Screen screens[] = {
        {MyGame::Level_menu, "menu", false},
        {MyGame::Level_Howto, "Howto", false},
        {MyGame::Level_Gameover, "Gameover", false},
        {MyGame::Level_LevelClear, "LevelClear", false},
        {MyGame::Level_intermediate, "intermediate", false},
        {MyGame::Level_firstlevel, "firstlevel", true},
        {MyGame::Level_level0, "level0", true},
        {MyGame::Level_LastLevel, "LastLevel", true},
    };

    // Client pixels: the middle, the corners' neighbourhood and a point far
    // from the middle, where a view of the wrong scale shows most.
    const Pixel pointers[] = {{512, 384}, {2, 3}, {1021, 765}, {0, 767}, {1023, 0}, {900, 700}, {150, 80}};


    void ExpectDrawnUnderEveryPointer(PlayTest::Session& play, const Marrowgate::GameObject& cursor)
    {
        for (const Pixel& pointer : pointers)
        {
            play.MoveMouse(static_cast<int>(pointer.x), static_cast<int>(pointer.y));
            play.Step(2);
            Pixel drawn;
            ASSERT_TRUE(DrawnAt(play, cursor, drawn));
            EXPECT_NEAR(drawn.x, pointer.x, 1.0f) << "pointer at " << pointer.x << "," << pointer.y;
            EXPECT_NEAR(drawn.y, pointer.y, 1.0f) << "pointer at " << pointer.x << "," << pointer.y;
        }
    }
}

TEST_P(CursorUnderPointer, IsDrawnUnderThePointerInTheMiddleAndNearTheEdges)
{
    const Screen& screen = GetParam();
    PlayTest::Session play(screen.level);
    ASSERT_EQ(play.LevelIndex(), screen.level);
    play.Step(3);
    if (screen.paused)
    {
        play.TapKey(Brevonia::Keys::Escape);
        play.Step(2);
        ASSERT_TRUE(play.Game().paused);
    }
    const Marrowgate::GameObject* cursor = play.Find("cursor");
    ASSERT_NE(cursor, nullptr);
    ExpectDrawnUnderEveryPointer(play, *cursor);
}

INSTANTIATE_TEST_SUITE_P(EveryScreenAndPausePanel, CursorUnderPointer, ::testing::ValuesIn(screens),
                         [](const ::testing::TestParamInfo<Screen>& info) { return std::string(info.param.name); });

namespace
{
    // A level of the test's own: its camera's layer at a depth, the camera
    // away from the origin, the pointer sprite at a depth of its own.
    struct CursorDepths
    {
        const char* name;
        float cameraLayerZ;
        float cursorZ;
        float cameraX;
        float cameraY;
    };

    void PrintTo(const CursorDepths& depths, std::ostream* out)
    {
        *out << depths.name;
    }

    class CursorUnderPointerAtDepth : public PlayTest::Fixture, public ::testing::WithParamInterface<CursorDepths>
    {
    };

    const CursorDepths cursorDepths[] = {
        {"near", 500.0f, 0.1f, 0.0f, 0.0f},
        {"menu_depth", 800.0f, 0.1f, 250.0f, -120.0f},
        {"one_unit_per_pixel", 927.0579834f, 1.0f, 3000.0f, 1200.0f},
        {"far_with_the_sprite_set_back", 1500.0f, -300.0f, -700.0f, 40.0f},
    };
}

TEST_P(CursorUnderPointerAtDepth, IsDrawnUnderThePointer)
{
    using namespace Brevonia::Content;
    const CursorDepths& at = GetParam();
    auto* factory = MARROW_NEW PlayTest::TestLevelFactory();
    PlayTest::TestLevelFactory::TestLevel level;
    level.shape.layer2Z = at.cameraLayerZ;
    level.rows[1] = {SpriteRow{.className = "CursorClass", .name = "cursor", .animations = {&Sheet_cursor},
                               .actor = 37, .collision = &C1, .playing = false, .z = at.cursorZ}};
    factory->AddLevel(level);
    PlayTest::Session play(factory, 0);
    auto* camera = play.Find<Marrowgate::Camera>("camera0");
    ASSERT_NE(camera, nullptr);
    camera->SetPosition(at.cameraX, at.cameraY);
    play.Step();
    const Marrowgate::GameObject* cursor = play.Find("cursor");
    ASSERT_NE(cursor, nullptr);
    ExpectDrawnUnderEveryPointer(play, *cursor);
}

INSTANTIATE_TEST_SUITE_P(CameraAndSpriteDepths, CursorUnderPointerAtDepth, ::testing::ValuesIn(cursorDepths),
                         [](const ::testing::TestParamInfo<CursorDepths>& info) { return std::string(info.param.name); });
