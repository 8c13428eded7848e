// A session plays on the input it is given: what it draws follows that
// input alone. The display's real pointer is shared by every program on it
// (side by side, tests move it on the shared display), so a frame that
// followed it would change with whatever else runs.

#include "PlayTest.h"
#include "PointerGame.h"
#include "PrivateDisplay.h"

#include "Marrowgate_Level.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

using SessionInput = PlayTest::Fixture;

TEST_F(SessionInput, TheRealPointerMovingChangesNothingDrawn)
{
    TestSupport::PrivateDisplay display;  // before the game: its window opens on it
    ASSERT_TRUE(display.IsRunning()) << display.Failure();
    // A still grey screen: nothing on it moves by itself.
    auto* factory = MARROW_NEW PlayTest::TestLevelFactory();
    PlayTest::TestLevelFactory::TestLevel grey;
    grey.afterBuild = [](MyLevelFactory&, Marrowgate::Level& built) {
        built.SetClearColor(Math::Color{0.5f, 0.5f, 0.5f, 1.0f});
    };
    factory->AddLevel(grey);
    PlayTest::Session play(factory, 0);
    const int width = static_cast<int>(play.Game().GetResolutionWidth());
    const int height = static_cast<int>(play.Game().GetResolutionHeight());
    play.MoveMouse(width / 3, height / 3);
    play.Step(3);
    std::vector<uint8_t> given;
    ASSERT_TRUE(play.ReadFrame(given));

    const PlayTest::ClientPixel elsewhere[] = {{width / 2, height / 2}, {width / 4, 3 * height / 4}, {5, 5}};
    for (const PlayTest::ClientPixel& point : elsewhere)
    {
        SCOPED_TRACE("the real pointer at " + std::to_string(point.x) + ", " + std::to_string(point.y));
        PlayTest::PointAtClient(display, play, point.x, point.y);
        play.Step();
        std::vector<uint8_t> drawn;
        ASSERT_TRUE(play.ReadFrame(drawn));
        EXPECT_TRUE(drawn == given) << "the frame followed the real pointer";
    }
}
