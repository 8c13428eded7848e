// The game worked by the real pointer of a display of the test's own: its
// crosshair follows the pointer however the server moves it, by a device's
// absolute motion or by another client's warp (a tablet, a touch screen, a
// remote desktop), with no relative motion at all, in the menu and in a level;
// and a press made in another window is never the game's.

#include "PointerGame.h"

#include "Brevonia_ArcherClass.h"
#include "Brevonia_CursorClass.h"
#include "Input_Mouse.h"
#include "Marrowgate_Camera.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace
{
    using PlayTest::PointerGame;

    struct PointerScreen
    {
        uint32_t level;
        const char* name;
    };

    // Names the screen in failure messages.
    void PrintTo(const PointerScreen& screen, std::ostream* out)
    {
        *out << screen.name;
    }

    class CrosshairOnTheRealPointer : public PlayTest::Fixture, public ::testing::WithParamInterface<PointerScreen>
    {
    };

    const PointerScreen pointerScreens[] = {
        {MyGame::Level_menu, "menu"},
        {MyGame::Level_firstlevel, "firstlevel"},
    };

    struct AbsoluteMotion
    {
        const char* name;
        void (*moveTo)(PointerGame& game, int clientX, int clientY);
    };

    const AbsoluteMotion absoluteMotions[] = {
        {"a device's absolute motion", [](PointerGame& game, int x, int y) { game.PointAtClient(x, y); }},
        {"another client's warp",
         [](PointerGame& game, int x, int y) {
             int screenX = 0;
             int screenY = 0;
             game.ScreenOfClient(x, y, screenX, screenY);
             game.display.WarpPointer(game.Window(), screenX, screenY);
         }},
    };

    int SignOf(float value)
    {
        return (value > 0.0f) - (value < 0.0f);
    }
}

TEST_P(CrosshairOnTheRealPointer, FollowsAbsoluteMotionAndWarps)
{
    PointerGame game(GetParam().level);
    ASSERT_TRUE(game.display.IsRunning()) << game.display.Failure();
    game.play.Step(30);  // a level's camera settles on the archer
    const CursorClass* cursor = game.play.Find<CursorClass>("cursor");
    const auto* camera = game.play.Find<Marrowgate::Camera>("camera0");
    ASSERT_NE(cursor, nullptr);
    ASSERT_NE(camera, nullptr);

    // Each step is hundreds of pixels along both axes, each way.
    const struct
    {
        int x;
        int y;
    } points[] = {{512, 384}, {40, 700}, {1000, 30}, {300, 600}};
    for (const AbsoluteMotion& motion : absoluteMotions)
    {
        for (const auto& point : points)
        {
            SCOPED_TRACE(testing::Message() << motion.name << " to " << point.x << "," << point.y);
            const int fromX = cursor->mouseX;
            const int fromY = cursor->mouseY;
            const float shownX = cursor->GetPositionX() - camera->GetPositionX();
            const float shownY = cursor->GetPositionY() - camera->GetPositionY();
            motion.moveTo(game, point.x, point.y);
            game.play.Step(2);
            EXPECT_EQ(cursor->mouseX, point.x);
            EXPECT_EQ(cursor->mouseY, point.y);
            EXPECT_EQ(SignOf(cursor->GetPositionX() - camera->GetPositionX() - shownX),
                      SignOf(static_cast<float>(point.x - fromX)));
            EXPECT_EQ(SignOf(cursor->GetPositionY() - camera->GetPositionY() - shownY),
                      SignOf(static_cast<float>(point.y - fromY)));
        }
    }
}

INSTANTIATE_TEST_SUITE_P(MenuAndLevel, CrosshairOnTheRealPointer, ::testing::ValuesIn(pointerScreens),
                         [](const ::testing::TestParamInfo<PointerScreen>& info) { return std::string(info.param.name); });

using PressInAnotherWindow = PlayTest::Fixture;

// The other window lies beside the game's, then over a part of it, where the
// pointer is inside the game's client rectangle all the same.
TEST_F(PressInAnotherWindow, IsNeitherPressedNorTriggeredInTheGame)
{
    PointerGame game(MyGame::Level_firstlevel);
    ASSERT_TRUE(game.display.IsRunning()) << game.display.Failure();
    ArcherClass* archer = game.play.Find<ArcherClass>("archer");
    ASSERT_NE(archer, nullptr);
    Input::Mouse& mouse = *game.play.Game().GetMouse();
    const TestSupport::ScreenRect window = game.RealWindow();
    ASSERT_GT(window.x, 40) << "the other window needs room beside the game's";

    const struct
    {
        const char* name;
        TestSupport::ScreenRect rect;
    } placements[] = {
        {"beside", {8, window.y + 100, window.x - 16, 300}},
        {"over", {window.x + 600, window.y + 200, 300, 300}},
    };
    for (const auto& placement : placements)
    {
        SCOPED_TRACE(placement.name);
        const unsigned long other = game.display.OpenOtherWindow(game.Window(), placement.rect);
        ASSERT_NE(other, 0u);
        game.display.MovePointer(game.Window(), placement.rect.x + placement.rect.width / 2,
                                 placement.rect.y + placement.rect.height / 2);
        game.play.Step(2);
        game.display.SetButton(game.Window(), PointerGame::LeftButton, true);
        for (int frame = 0; frame < 20; ++frame)
        {
            game.play.Step();
            ASSERT_FALSE(mouse.IsPressed(0)) << "frame " << frame;
            ASSERT_FALSE(mouse.IsTriggered(0)) << "frame " << frame;
        }
        EXPECT_EQ(archer->charge, 0);
        game.display.SetButton(game.Window(), PointerGame::LeftButton, false);
        game.play.Step();
        EXPECT_FALSE(mouse.IsUp(0));
        EXPECT_TRUE(game.display.TookPress(other)) << "the other window took the press";
    }

    // A press where the game's window shows is the game's.
    game.PointAtClient(100, PointerGame::ViewHeight / 2);
    game.play.Step(2);
    game.display.SetButton(game.Window(), PointerGame::LeftButton, true);
    game.play.Step();
    EXPECT_TRUE(mouse.IsTriggered(0));
    game.display.SetButton(game.Window(), PointerGame::LeftButton, false);
    game.play.Step();
}
