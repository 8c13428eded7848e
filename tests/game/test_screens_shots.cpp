// Writes a picture of every screen, and of the pause panel in a level of the
// test's own, into build/screenshots/ for a person to look at:
//
//   ctest --test-dir build -R ScreensScreenshots
//
// It checks only that each picture was written and is not one flat colour.

#include "PauseSetRows.h"
#include "PlayTest.h"
#include "ScreenInput.h"

#include "Brevonia_Input.h"
#include "Marrowgate_Camera.h"

#include <gtest/gtest.h>

#include <stb_image.h>

#include <algorithm>
#include <functional>
#include <set>
#include <string>

using ScreensScreenshots = PlayTest::Fixture;
using namespace Brevonia::Content;

namespace
{
    // The number of distinct colours along the picture's middle row and
    // column (0 when it cannot be read).
    int CountColours(const std::string& file)
    {
        int width = 0;
        int height = 0;
        int channels = 0;
        unsigned char* pixels = stbi_load(file.c_str(), &width, &height, &channels, 3);
        if (pixels == nullptr)
            return 0;
        std::set<int> colours;
        auto add = [&](int x, int y) {
            const unsigned char* p = pixels + (static_cast<std::size_t>(y) * width + x) * 3;
            colours.insert(p[0] << 16 | p[1] << 8 | p[2]);
        };
        for (int x = 0; x < width; ++x)
            add(x, height / 2);
        for (int y = 0; y < height; ++y)
            add(width / 2, y);
        stbi_image_free(pixels);
        return static_cast<int>(colours.size());
    }

    struct ShotPicture
    {
        int width = 0;
        int height = 0;
        unsigned char* pixels = nullptr;
        explicit ShotPicture(const std::string& file)
        {
            int channels = 0;
            pixels = stbi_load(file.c_str(), &width, &height, &channels, 3);
        }
        ~ShotPicture() { stbi_image_free(pixels); }
        // Rows counted from the top.
        const unsigned char* At(int x, int y) const
        {
            return pixels + (static_cast<std::size_t>(y) * width + x) * 3;
        }
    };

    void Shoot(PlayTest::Session& play, const std::string& name)
    {
        const std::string file = play.Screenshot(name);
        ASSERT_FALSE(file.empty()) << name;
        EXPECT_GT(CountColours(file), 8) << name;
    }

    // A level of the play field's size holding the pause set of "level0"
    // over a picture of the forest, so that the panel is seen over play.
    PlayTest::TestLevelFactory* PauseFactory()
    {
        static constexpr AnimationSheet forest{"background.png", 1, 1, {1.0f}};
        PlayTest::TestLevelFactory::TestLevel level;
        level.shape.cameraClass = "CameraClass";
        level.rows[1] = PlayTest::PauseSetRows(PlayTest::PauseClasses);
        level.rows[1].insert(level.rows[1].begin(), SpriteRow{.name = "background", .animations = {&forest},
                                                              .actor = 6, .position = {2000.0f, 1000.0f},
                                                              .z = -0.5f});
        level.afterBuild = [](MyLevelFactory& factory, Marrowgate::Level&) {
            factory.levelCameras[0]->SetPosition(2000.0f, 1000.0f);
        };
        auto* factory = MARROW_NEW PlayTest::TestLevelFactory();
        factory->AddLevel(level);
        return factory;
    }
}

TEST_F(ScreensScreenshots, EveryScreen)
{
    struct Shot
    {
        const char* name;
        uint32_t level;
        int frames;
        // Where the pointer stands (world), and what the player does first.
        float x;
        float y;
        std::function<void(PlayTest::Session&)> act;
    };
    const Shot shots[] = {
        {"screen_opening", MyGame::Level_opening, 30, 0, 0, nullptr},
        {"screen_opening_late", MyGame::Level_opening, 300, 0, 0, nullptr},
        {"screen_menu", MyGame::Level_menu, 20, -300, 260, nullptr},
        {"screen_menu_options", MyGame::Level_menu, 20, -340, -230,
         [](PlayTest::Session& play) {
             play.Click();
             play.Step(3);
             PlayTest::PointAt(play, -200.0f, 100.0f);
         }},
        {"screen_howto", MyGame::Level_Howto, 20, 300, -200, nullptr},
        {"screen_gameover", MyGame::Level_Gameover, 60, 100, -100, nullptr},
        {"screen_levelclear", MyGame::Level_LevelClear, 60, 100, -100, nullptr},
        {"screen_shop", MyGame::Level_intermediate, 20, -359, 264, nullptr},
        {"screen_credits", MyGame::Level_credits, 60, 0, 0, nullptr},
        {"screen_gameclear", MyGame::Level_gameclear, 60, 0, 0, nullptr},
    };
    PlayTest::Session play;
    for (const Shot& shot : shots)
    {
        SCOPED_TRACE(shot.name);
        play.GoToLevel(shot.level);
        PlayTest::PointAt(play, shot.x, shot.y);
        play.Step(5);
        if (shot.act)
            shot.act(play);
        play.Step(shot.frames);
        Shoot(play, shot.name);
    }
}

TEST_F(ScreensScreenshots, ThePausePanel)
{
    PlayTest::Session play(PauseFactory(), 0);
    play.Step(5);
    Shoot(play, "pause_running");
    play.TapKey(Brevonia::Keys::Escape);
    PlayTest::PointAt(play, 1800.0f, 1200.0f, 2000.0f, 1000.0f);
    play.Step(5);
    Shoot(play, "pause_panel");
    play.Game().optionsOpen = true;
    play.Step(3);
    Shoot(play, "pause_options");
    play.Game().optionsOpen = false;
    play.Game().howtoOpen = true;
    play.Step(3);
    Shoot(play, "pause_howto");
}

// The credits picture leaves the corner of the hint open: the hint's white
// letters stand on the view's clear colour, all of them inside the view.
TEST_F(ScreensScreenshots, TheCreditsHintShowsThroughThePicture)
{
    PlayTest::Session play(MyGame::Level_credits);
    play.Step(3);
    const std::string file = play.Screenshot("credits_hint");
    ASSERT_FALSE(file.empty());
    ShotPicture picture(file);
    ASSERT_NE(picture.pixels, nullptr);
    // The hint starts at x 308 (screen 820) with its baseline at y -345
    // (screen row 729): its letters lie in rows 712 to 730.
    int letters = 0;
    int rightmost = 0;
    for (int y = 708; y < 734; ++y)
    {
        for (int x = 800; x < 1024; ++x)
        {
            const unsigned char* p = picture.At(x, y);
            if (p[0] > 200 && p[1] > 200 && p[2] > 200)
            {
                ++letters;
                rightmost = std::max(rightmost, x);
            }
        }
    }
    EXPECT_GT(letters, 150);
    EXPECT_LT(rightmost, 1023);
    const unsigned char* below = picture.At(900, 760);
    EXPECT_EQ(below[0], 64);
    EXPECT_EQ(below[1], 64);
    EXPECT_EQ(below[2], 64);
}
