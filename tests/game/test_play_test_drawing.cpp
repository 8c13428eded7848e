// A play test's frames are drawn for real only when the test looks at one
// (PlayTest::Session::ReadFrame, Screenshot). What it then sees must be the
// frame the game drew: each scene is played twice, once drawing every frame
// and once drawing only when looked at, and the pictures taken along the way
// must agree to the byte.

#include "PlayTest.h"

#include "Brevonia_Input.h"
#include "Marrowgate_Layer.h"
#include "Marrowgate_Level.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace
{
    using Picture = std::vector<uint8_t>;
    using Look = std::function<void()>;

    // A scene plays on the session and calls look wherever the test looks.
    struct Scene
    {
        const char* name;
        uint32_t level;
        std::function<void(PlayTest::Session&, const Look&)> play;
    };

    // Its name, in the test's listing and its failures, as every listing
    // has it (the bytes of the pointers would change from run to run).
    void PrintTo(const Scene& scene, std::ostream* out)
    {
        *out << scene.name;
    }

    void Opening(PlayTest::Session& play, const Look& look)
    {
        play.Step(40);
        look();
        play.TapKey(Brevonia::Keys::Space);  // on to the menu, new pictures
        play.Step(20);
        play.MoveMouse(600, 300);
        play.Step();
        look();
    }

    void WalkRight(PlayTest::Session& play, const Look& look)
    {
        play.Step(10);
        look();
        play.HoldKey(Brevonia::Keys::D);
        play.Step(90);
        look();
        look();
        play.Step();
        look();
    }

    void ShowCollisionData(PlayTest::Session& play, const Look& look)
    {
        play.Step(5);
        play.Level()->GetLayer(1)->SetVisibleCollisionData(true);
        play.Step(30);
        look();
    }

    void PauseAfterAWhile(PlayTest::Session& play, const Look& look)
    {
        play.Step(60);
        play.TapKey(Brevonia::Keys::Escape);
        play.Step(5);
        look();
    }

    void SwitchLevels(PlayTest::Session& play, const Look& look)
    {
        play.Step(30);
        look();
        play.GoToLevel(MyGame::Level_level0);
        play.Step(30);
        look();
    }

    const Scene scenes[] = {
        {"opening_and_menu", MyGame::Level_opening, Opening},
        {"firstlevel_walk", MyGame::Level_firstlevel, WalkRight},
        {"firstlevel_collision_data", MyGame::Level_firstlevel, ShowCollisionData},
        {"level0_pause_panel", MyGame::Level_level0, PauseAfterAWhile},
        {"LastLevel_then_level0", MyGame::Level_LastLevel, SwitchLevels},
        {"credits", MyGame::Level_credits, [](PlayTest::Session& play, const Look& look) {
             play.Step(90);
             look();
         }},
    };

    std::vector<Picture> PicturesOf(const Scene& scene, bool everyFrame)
    {
        PlayTest::Session play(scene.level);
        if (everyFrame)
            play.DrawEveryFrame();
        std::vector<Picture> pictures;
        scene.play(play, [&] {
            pictures.emplace_back();
            play.ReadFrame(pictures.back());
        });
        return pictures;
    }

    size_t CountDifferentBytes(const Picture& a, const Picture& b)
    {
        size_t count = a.size() > b.size() ? a.size() - b.size() : b.size() - a.size();
        for (size_t i = 0; i < a.size() && i < b.size(); ++i)
            count += a[i] != b[i] ? 1 : 0;
        return count;
    }

    size_t CountLitBytes(const Picture& rgb)
    {
        size_t count = 0;
        for (uint8_t byte : rgb)
            count += byte != 0 ? 1 : 0;
        return count;
    }

    class FrameLookedAt : public PlayTest::Fixture, public ::testing::WithParamInterface<Scene>
    {
    };
}

TEST_P(FrameLookedAt, IsTheFrameTheGameDrew)
{
    const Scene& scene = GetParam();
    const std::vector<Picture> everyFrame = PicturesOf(scene, true);
    const std::vector<Picture> lookedAt = PicturesOf(scene, false);
    ASSERT_EQ(everyFrame.size(), lookedAt.size());
    for (size_t i = 0; i < everyFrame.size(); ++i)
    {
        ASSERT_FALSE(everyFrame[i].empty()) << "picture " << i;
        EXPECT_GT(CountLitBytes(everyFrame[i]), everyFrame[i].size() / 4) << "picture " << i << " shows little";
        EXPECT_EQ(CountDifferentBytes(everyFrame[i], lookedAt[i]), 0u) << "picture " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Scenes, FrameLookedAt, ::testing::ValuesIn(scenes),
                         [](const ::testing::TestParamInfo<Scene>& info) { return std::string(info.param.name); });
