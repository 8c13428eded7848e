// The last life in each playable level, played with one life left: a fall
// into a pit that leaves 0 lives goes on in the level; the next one, which
// leaves none, ends in the game-over screen. In the first two levels the
// last death still puts her back at the start, shows -1 lives for a frame,
// and the switch is asked for one frame later; the final level asks for it
// in the frame of the death and leaves her where she fell.

#include "PlayTest.h"

#include "Brevonia_ArcherClass.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
    struct LastLifeLevel
    {
        const char* name;
        uint32_t level;
        Math::Point2D pit;     // a place above deadly ground
        Math::Point2D start;   // where a death puts her back
        bool respawnsOnTheLastDeath;
        const char* livesShownOnTheLastDeath;
        int framesToGameOver;   // after the frame of the last death
    };

    // Drops her into the pit; the frames until the level counted her death,
    // or 0 when it did not within two seconds.
    int FallIntoThePit(PlayTest::Session& play, const LastLifeLevel& row)
    {
        auto* archer = play.Find<ArcherClass>("archer");
        if (archer == nullptr)
            return 0;
        const int32_t lives = play.Game().lives;
        PlayTest::Place(*archer, row.pit.x, row.pit.y);
        for (int frame = 1; frame <= 120; ++frame)
        {
            play.Step();
            if (play.Game().lives != lives)
                return frame;
        }
        return 0;
    }
}

TEST_F(PlayTestFixture, TheLastLifeEndsInTheGameOverScreenOnlyWhenNoneIsLeft)
{
    const LastLifeLevel levels[] = {
        {"firstlevel", MyGame::Level_firstlevel, {5675.0f, -100.0f}, {217.0f, 132.0f}, true, "Lives: -1", 2},
        {"level0", MyGame::Level_level0, {1600.0f, -70.0f}, {150.0f, 150.0f}, true, "Lives: -1", 2},
        {"LastLevel", MyGame::Level_LastLevel, {2200.0f, 10.0f}, {150.0f, 150.0f}, false, "Lives: 2", 1},
    };
    PlayTest::Session play(MyGame::Level_menu);
    for (const LastLifeLevel& row : levels)
    {
        SCOPED_TRACE(row.name);
        play.GoToLevel(MyGame::Level_menu);
        play.Game().lives = 1;
        play.GoToLevel(row.level);
        play.Step();
        ASSERT_EQ(PlayTest::TextOf(play, "Lives"), "Lives: 1");

        // Down to 0: back at the start, and the level goes on.
        ASSERT_GT(FallIntoThePit(play, row), 0) << "she did not die";
        EXPECT_EQ(PlayTest::TextOf(play, "Lives"), "Lives: 0");
        for (int frame = 0; frame < 180; ++frame)
        {
            play.Step();
            ASSERT_EQ(play.LevelIndex(), row.level) << "frame " << frame << " after the death";
        }
        EXPECT_EQ(PlayTest::TextOf(play, "Lives"), "Lives: 0");

        // Below 0: game over.
        ASSERT_GT(FallIntoThePit(play, row), 0) << "she did not die";
        const auto* archer = play.Find<ArcherClass>("archer");
        ASSERT_NE(archer, nullptr);
        EXPECT_EQ(PlayTest::TextOf(play, "Lives"), row.livesShownOnTheLastDeath);
        const Math::Point2D where = archer->GetPosition();
        if (row.respawnsOnTheLastDeath)
        {
            EXPECT_EQ(where, row.start);
        }
        else
        {
            EXPECT_NE(where, row.start);
            EXPECT_NEAR(where.x, row.pit.x, 50.0f);
        }
        for (int frame = 1; frame < row.framesToGameOver; ++frame)
        {
            play.Step();
            ASSERT_EQ(play.LevelIndex(), row.level) << "frame " << frame << " after the last death";
        }
        play.Step();
        EXPECT_EQ(play.LevelIndex(), MyGame::Level_Gameover);
    }
}
