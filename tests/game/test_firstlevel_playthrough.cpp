// The first level played through by keyboard and mouse, from the frame the
// game enters it to the switch to "LevelClear", checked by what a player
// sees on the way: each tutorial text comes into view as she passes it, the
// flying enemy falls, the exit flag shows up where it stood and touching it
// ends the level.

#include "PlayTest.h"
#include "Route_Firstlevel.h"
#include "ScreenInput.h"

#include "Marrowgate_Level.h"
#include "Marrowgate_Text.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>

namespace
{
    // Whether the point lies in the 1024 by 768 view of the level's camera.
    bool InView(PlayTest::Session& play, float x, float y)
    {
        const Marrowgate::GameObject* camera = play.Find("camera0");
        return camera != nullptr && std::fabs(x - camera->GetPositionX()) <= 512.0f &&
               std::fabs(y - camera->GetPositionY()) <= 384.0f;
    }

    // What the player has seen, frame by frame.
    struct Sightings
    {
        static constexpr std::array<const char*, 7> texts{"text0", "text1", "text2", "text3",
                                                          "text4", "text5", "text6"};
        std::array<int, 7> textSeen{-1, -1, -1, -1, -1, -1, -1};
        int frame = 0;
        int enemyGone = -1;
        int flagInPlace = -1;
        std::string flagPicture;

        void Watch(PlayTest::Session& play)
        {
            ++frame;
            if (play.LevelIndex() != MyGame::Level_firstlevel)
                return;
            for (std::size_t i = 0; i < texts.size(); ++i)
            {
                const auto* text = play.Find<Marrowgate::Text>(texts[i]);
                if (textSeen[i] < 0 && text != nullptr && text->GetVisible() &&
                    InView(play, text->GetPositionX(), text->GetPositionY()))
                    textSeen[i] = frame;
            }
            if (enemyGone < 0 && play.Find("flyingenemyb") == nullptr)
                enemyGone = frame;
            const Marrowgate::GameObject* flag = play.Find("flag");
            if (flagInPlace < 0 && flag != nullptr && flag->GetPositionX() == 10400.0f &&
                flag->GetPositionY() == 198.0f && InView(play, 10400.0f, 198.0f))
            {
                flagInPlace = frame;
                flagPicture = play.Screenshot("firstlevel_playthrough_flag");
            }
        }
    };
}

TEST_F(PlayTestFixture, FirstlevelPlaysThroughToLevelClear)
{
    PlayTest::Session play(MyGame::Level_firstlevel);
    ASSERT_EQ(play.LevelIndex(), MyGame::Level_firstlevel);
    MyGame& game = play.Game();
    const int32_t lives = game.lives;
    const int32_t gold = game.gold;
    const int32_t rapidfires = game.rapidfires;
    ASSERT_EQ(game.hp, 4);

    Sightings seen;
    ASSERT_TRUE(Routes::PlayFirstlevel(play, [&] { seen.Watch(play); }));

    // The tutorial texts show up in the order she meets them.
    for (std::size_t i = 0; i < seen.texts.size(); ++i)
        EXPECT_GE(seen.textSeen[i], 0) << seen.texts[i] << " never came into view";
    EXPECT_LT(seen.textSeen[2], seen.textSeen[3]);
    EXPECT_LT(seen.textSeen[3], seen.textSeen[4]);
    EXPECT_LT(seen.textSeen[4], seen.textSeen[5]);
    EXPECT_LT(seen.textSeen[5], seen.textSeen[6]);

    // The flying enemy fell, and only then did the flag come into its place.
    EXPECT_GT(seen.enemyGone, 0);
    EXPECT_GE(seen.flagInPlace, seen.enemyGone);
    EXPECT_EQ(game.flyingEnemyBDefeated, 1);
    EXPECT_FALSE(seen.flagPicture.empty());

    // Touching the flag ends the level.
    EXPECT_EQ(play.LevelIndex(), MyGame::Level_LevelClear);
    ASSERT_NE(play.Level(), nullptr);
    EXPECT_EQ(PlayTest::Str(play.Level()->GetName()), "LevelClear");

    // The run variables as the route leaves them: no life lost, a gold bar
    // from each of the six foes she shot, the herb's hit point on top of the
    // four she starts with, the quiver's rapid fire kept for later.
    EXPECT_EQ(game.lives, lives);
    EXPECT_EQ(game.gold, gold + 6);
    EXPECT_EQ(game.hp, 5);
    EXPECT_EQ(game.rapidfires, rapidfires + 1);
}
