// The game on a 1280 x 1024 display of the test's own (a screen without a
// 1024 x 768 mode), worked by the real pointer: after every switch between
// window and full screen, by the menu's Full-screen button and by the
// engine's toggle, the engine's client rectangle, its mouse mapping and the
// drawn frame agree with the real window, and a menu button is pressed by a
// click where it shows. Clicks outside the window are not the game's.

#include "PointerGame.h"

#include "Brevonia_ArcherClass.h"
#include "Input_Mouse.h"
#include "Marrowgate_Level.h"
#include "PAL_Input.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace
{
    using PlayTest::PointerGame;
    using TestSupport::ScreenRect;
    constexpr int LeftButton = PointerGame::LeftButton;
    constexpr int ViewWidth = PointerGame::ViewWidth;
    constexpr int ViewHeight = PointerGame::ViewHeight;

    // Whether the engine's idea of the window is the real window: its client
    // rectangle, where a pointer position lands, and what the window shows
    // (the frame the renderer drew, pixel for pixel, filling it).
    void ExpectEngineAgreesWithTheRealWindow(PointerGame& game, bool fullScreen)
    {
        ASSERT_EQ(game.play.Game().IsFullScreen(), fullScreen);
        const ScreenRect real = game.RealWindow();
        EXPECT_EQ(real.width, ViewWidth);
        EXPECT_EQ(real.height, ViewHeight);
        if (fullScreen)
        {
            EXPECT_EQ(real.x, 0);
            EXPECT_EQ(real.y, 0);
        }
        ScreenRect engine;
        ASSERT_TRUE(PAL::GetClientRect(game.Window(), engine.x, engine.y, engine.width, engine.height));
        EXPECT_EQ(engine.x, real.x);
        EXPECT_EQ(engine.y, real.y);
        EXPECT_EQ(engine.width, real.width);
        EXPECT_EQ(engine.height, real.height);

        const struct
        {
            int x;
            int y;
        } points[] = {{100, 50}, {ViewWidth - 2, ViewHeight - 3}, {3, ViewHeight - 1}};
        for (const auto point : points)
        {
            game.PointAtClient(point.x, point.y);
            game.play.Step();
            int x = -1;
            int y = -1;
            game.play.Game().GetMouse()->GetClientPosition(x, y);
            EXPECT_EQ(x, point.x) << "pointer at " << point.x << "," << point.y;
            EXPECT_EQ(y, point.y) << "pointer at " << point.x << "," << point.y;
        }

        // The session's frames end before the buffer swap: the test shows the
        // frame it reads.
        std::vector<uint8_t> drawn;
        game.play.ReadFrame(drawn);
        game.play.Game().GetRenderer()->SwapBuffers();
        const std::vector<uint8_t> shown = game.display.ReadWindow(game.Window());
        ASSERT_EQ(shown.size(), static_cast<std::size_t>(ViewWidth) * ViewHeight * 3);
        ASSERT_GE(drawn.size(), shown.size());
        int differing = 0;
        for (int row = 0; row < ViewHeight; ++row)
        {
            const uint8_t* screenRow = &shown[static_cast<std::size_t>(row) * ViewWidth * 3];
            // The renderer's rows run bottom up.
            const uint8_t* frameRow = &drawn[static_cast<std::size_t>(ViewHeight - 1 - row) * ViewWidth * 3];
            for (int i = 0; i < ViewWidth * 3; ++i)
                differing += screenRow[i] != frameRow[i] ? 1 : 0;
        }
        EXPECT_EQ(differing, 0) << "the window does not show the drawn frame";
    }
}

using DisplaySwitch = PlayTest::Fixture;

TEST_F(DisplaySwitch, EverySwitchKeepsTheEngineOnTheRealWindowAndMenuClicksOnTheirButtons)
{
    PointerGame game(MyGame::Level_menu);
    ASSERT_TRUE(game.display.IsRunning()) << game.display.Failure();
    MyGame& myGame = game.play.Game();
    {
        SCOPED_TRACE("windowed at the start");
        ExpectEngineAgreesWithTheRealWindow(game, false);
    }
    const ScreenRect windowed = game.RealWindow();
    auto expectBackInPlace = [&] {
        const ScreenRect now = game.RealWindow();
        EXPECT_EQ(now.x, windowed.x);
        EXPECT_EQ(now.y, windowed.y);
    };

    game.ClickOn("options");
    ASSERT_TRUE(myGame.optionsOpen);
    game.play.Step(2);  // the panel's buttons come to their places

    game.ClickOn("mainFS");
    {
        SCOPED_TRACE("full screen by the menu's button");
        ExpectEngineAgreesWithTheRealWindow(game, true);
    }
    game.ClickOn("mainFS");
    {
        SCOPED_TRACE("windowed by the menu's button");
        ExpectEngineAgreesWithTheRealWindow(game, false);
        expectBackInPlace();
    }

    myGame.AutoToggleFullScreen();
    game.play.Step();
    {
        SCOPED_TRACE("full screen by the engine's toggle");
        ExpectEngineAgreesWithTheRealWindow(game, true);
    }
    game.ClickOn("returnbutton");
    EXPECT_FALSE(myGame.optionsOpen) << "a click in full screen presses the button under the pointer";
    game.play.Step(2);

    myGame.ToggleFullScreen(false);
    game.play.Step();
    {
        SCOPED_TRACE("windowed by the engine's toggle");
        ExpectEngineAgreesWithTheRealWindow(game, false);
        expectBackInPlace();
    }
    game.ClickOn("howto");
    game.play.Step();
    EXPECT_EQ(game.play.LevelIndex(), MyGame::Level_Howto) << "a click in the window presses the button under it";
}

// The archer draws her bow while the left button is held and shoots when it
// is let go: only for presses the game's window received.
TEST_F(DisplaySwitch, APressAndReleaseOutsideTheWindowNeitherDrawsNorFires)
{
    PointerGame game(MyGame::Level_firstlevel);
    ASSERT_TRUE(game.display.IsRunning()) << game.display.Failure();
    ArcherClass* archer = game.play.Find<ArcherClass>("archer");
    ASSERT_NE(archer, nullptr);
    auto arrows = [&] {
        Marrowgate::Level::ObjectList all;
        game.play.Level()->GetGameObjectsByName("arrow", all);
        std::erase_if(all, [](const Marrowgate::GameObject* object) {
            return object->IsDestroyed() || object->IsDestroyRequested();
        });
        return all.size();
    };
    const std::size_t arrowsAtStart = arrows();

    const ScreenRect window = game.RealWindow();
    ASSERT_GT(window.x, 20) << "the window must leave room beside it";
    game.display.MovePointer(game.Window(), window.x / 2, window.y + window.height / 2);
    game.play.Step(2);
    game.display.SetButton(game.Window(), LeftButton, true);
    game.play.Step(30);
    EXPECT_EQ(archer->charge, 0) << "a press over another window draws the bow";
    game.display.SetButton(game.Window(), LeftButton, false);
    game.play.Step(3);
    EXPECT_EQ(arrows(), arrowsAtStart) << "a release over another window shoots";

    // The same press in the window draws and shoots: the test can see both.
    game.PointAtClient(ViewWidth - 100, ViewHeight / 2);
    game.play.Step(2);
    game.display.SetButton(game.Window(), LeftButton, true);
    game.play.Step(30);
    EXPECT_GT(archer->charge, 0);
    game.display.SetButton(game.Window(), LeftButton, false);
    game.play.Step(3);
    EXPECT_GT(arrows(), arrowsAtStart);
}
