/*
 * Plays the opening level through a PlayTest session and checks its objects, its timing, its
 * reaction to input and one rendered frame. Each test builds its own session, so no state passes
 * between them. Time advances only through Step, whose argument counts frames at 60 to the second,
 * so the limits below are frame sums kept a little clear of the moment they test.
 */
#include "PlayTest.h"

#include "Brevonia_CorvLogoClass.h"
#include "Brevonia_Input.h"
#include "Brevonia_MarrowLogoClass.h"
#include "Marrowgate_Layer.h"
#include "Marrowgate_Level.h"
#include "Marrowgate_Sprite.h"

#include <gtest/gtest.h>

#include <stb_image.h>

#include <string>

namespace
{
    using PlayTest::Str;
}

TEST_F(PlayTestFixture, OpeningShowsTheBackdropAndBothLogos)
{
    PlayTest::Session play;
    ASSERT_EQ(play.LevelIndex(), MyGame::Level_opening);
    play.Step();
    Marrowgate::Level* level = play.Level();
    EXPECT_EQ(level->GetLayer(0)->GetGameObjectsCount(), 0u);
    EXPECT_EQ(level->GetLayer(2)->GetGameObjectsCount(), 1u);   // camera0

    Marrowgate::Layer::ObjectList objects;
    level->GetLayer(1)->ListGameObjects(objects);
    // Must stop the test on a mismatch, because the loop below indexes the three-row expected
    // table by the position in this list.
    ASSERT_EQ(objects.size(), 3u);
    struct Expected
    {
        const char* name;
        const char* className;
        int32_t actor;
        float scale;
        float z;
    };
    // Rows stand in the order in which the layer lists its objects; a reordered level fails here
    // even if its objects are the same.
    const Expected expected[] = {{"BG", "Marrowgate::Sprite", 62, 1.0f, -0.1f},
                                 {"marrowgate", "MarrowLogoClass", 63, 0.9f, 0.0f},
                                 {"corvasklogo", "CorvLogoClass", 64, 0.5f, 0.0f}};
    for (std::size_t i = 0; i < objects.size(); ++i)
    {
        auto* sprite = dynamic_cast<Marrowgate::Sprite*>(objects[i]);
        ASSERT_NE(sprite, nullptr);
        EXPECT_EQ(Str(sprite->GetName()), expected[i].name);
        EXPECT_STREQ(sprite->GetClassName(), expected[i].className);
        EXPECT_EQ(sprite->GetCollisionActorIndex(), expected[i].actor);
        EXPECT_EQ(sprite->GetCollisionId(), 0u);
        EXPECT_EQ(sprite->GetScaleX(), expected[i].scale);
        EXPECT_EQ(sprite->GetZOrder(), expected[i].z);
        EXPECT_EQ(sprite->GetPositionX(), 0.0f);
        EXPECT_EQ(sprite->GetPositionY(), 0.0f);
        EXPECT_TRUE(sprite->IsPlaying());
        EXPECT_FALSE(sprite->IsHUDObject());
        // The first object has no predecessor; from the second on, IDs must rise along the list.
        if (i > 0)
        {
            EXPECT_LT(objects[i - 1]->GetID(), objects[i]->GetID());
        }
    }
}

TEST_F(PlayTestFixture, OpeningPassesToTheMenuAfterSixSeconds)
{
    PlayTest::Session play;
    play.Step(5 * 60);
    EXPECT_EQ(play.LevelIndex(), MyGame::Level_opening);
    // 300 + 70 = 370 frames, ten past the 360 that make six seconds.
    play.Step(70);
    EXPECT_EQ(play.LevelIndex(), MyGame::Level_menu);
}

TEST_F(PlayTestFixture, AKeyOrClickOnTheOpeningLeadsToTheMenuAtOnce)
{
    PlayTest::Session play;
    struct Input
    {
        const char* what;
        int key;      // or -1
        int button;   // or -1
    };
    // Exactly one of key and button is set in each row; -1 marks the other, and the loop picks
    // TapKey or Click by the sign of key.
    const Input inputs[] = {{"Enter", Brevonia::Keys::Enter, -1},   {"Escape", Brevonia::Keys::Escape, -1},
                            {"Space", Brevonia::Keys::Space, -1},   {"left click", -1, Brevonia::Buttons::Left},
                            {"right click", -1, Brevonia::Buttons::Right}};
    for (const Input& input : inputs)
    {
        SCOPED_TRACE(input.what);
        // The previous round ended in the menu, so each input needs a fresh opening.
        play.GoToLevel(MyGame::Level_opening);
        // Half a second is far from the six-second change, so only the input can cause the switch.
        play.Step(30);
        if (input.key >= 0)
            play.TapKey(input.key);
        else
            play.Click(input.button);
        // The first frame after the input still reports the opening; the menu index appears with
        // the second.
        play.Step();
        EXPECT_EQ(play.LevelIndex(), MyGame::Level_opening);
        play.Step();
        EXPECT_EQ(play.LevelIndex(), MyGame::Level_menu);
    }
    // A key that is not one of them changes nothing.
    play.GoToLevel(MyGame::Level_opening);
    play.TapKey(Brevonia::Keys::A);
    // One frame more than an accepted key needs to reach the menu.
    play.Step(3);
    EXPECT_EQ(play.LevelIndex(), MyGame::Level_opening);
}

TEST_F(PlayTestFixture, TheLogosFadeOnTheirTimes)
{
    PlayTest::Session play;
    // Both pointers are kept through the whole test, which ends at frame 275, before the opening
    // gives way to the menu.
    auto* maker = play.Find<CorvLogoClass>("corvasklogo");
    auto* engine = play.Find<MarrowLogoClass>("marrowgate");
    ASSERT_NE(maker, nullptr);
    ASSERT_NE(engine, nullptr);

    play.Step(115);   // just under 2 s
    EXPECT_EQ(maker->GetOpacity(), 1.0f);
    EXPECT_EQ(engine->GetOpacity(), 0.0f);
    // Frame 125, just past the 120 at which the fade-out begins.
    play.Step(10);
    EXPECT_LT(maker->GetOpacity(), 1.0f);
    play.Step(110);   // just under 4 s: the engine's logo still hidden
    EXPECT_EQ(engine->GetOpacity(), 0.0f);
    EXPECT_LE(maker->GetOpacity(), 0.0f);
    // The fade may overshoot zero slightly, so the check allows a small negative opacity instead
    // of exactly 0.
    EXPECT_GT(maker->GetOpacity(), -0.011f);
    // Frame 275: 35 frames after the 4 s mark the fade-in is complete, again with a little
    // overshoot allowed.
    play.Step(40);
    EXPECT_GE(engine->GetOpacity(), 1.0f);
    EXPECT_LT(engine->GetOpacity(), 1.031f);
}

// The frame really shows the white backdrop with a logo in its middle.
TEST_F(PlayTestFixture, OpeningFrameShowsTheGeneratedArt)
{
    PlayTest::Session play;
    play.Step(30);
    const std::string file = play.Screenshot("opening");
    ASSERT_FALSE(file.empty());
    int width = 0;
    int height = 0;
    int channels = 0;
    // The last argument forces three bytes per pixel whatever the file holds; channels receives
    // the file's own count, so the offsets below use 3.
    unsigned char* pixels = stbi_load(file.c_str(), &width, &height, &channels, 3);
    ASSERT_NE(pixels, nullptr);
    ASSERT_EQ(width, 1024);
    ASSERT_EQ(height, 768);
    auto pixel = [&](int x, int y) { return pixels + (static_cast<std::size_t>(y) * width + x) * 3; };
    const unsigned char* corner = pixel(10, 10);
    EXPECT_GT(corner[0], 240);
    EXPECT_GT(corner[1], 240);
    EXPECT_GT(corner[2], 240);
    int inked = 0;
    // Samples 100 points of the middle row, 200 pixels to either side of the centre at x = 512;
    // one channel below 200 is enough to count as ink.
    for (int x = 312; x < 712; x += 4)
    {
        const unsigned char* p = pixel(x, 384);
        if (p[0] < 200 || p[1] < 200 || p[2] < 200)
            ++inked;
    }
    EXPECT_GT(inked, 5);
    stbi_image_free(pixels);
}
