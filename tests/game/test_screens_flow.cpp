// A play-through of the screens, worked with their own buttons, and the run
// variables each screen leaves behind. The playable levels are only passed
// through: their clearing is stood in for by a switch to the level-clear
// screen, their winning by one to the game-clear screen; the timed screens'
// waits (tested with the screens' classes) by a switch to the next screen.

#include "PlayTest.h"
#include "ScreenInput.h"

#include "Marrowgate_Sprite.h"

#include <gtest/gtest.h>

using ScreensFlow = PlayTest::Fixture;

TEST_F(ScreensFlow, APlayThroughOfTheScreens)
{
    PlayTest::Session play(MyGame::Level_menu);
    MyGame& game = play.Game();
    game.gold = 20;
    game.lives = 7;
    game.rapidfires = 3;
    play.GoToLevel(MyGame::Level_menu);
    // The menu starts a new play-through; gold stays.
    EXPECT_EQ(game.lives, 2);
    EXPECT_EQ(game.hp, 4);
    EXPECT_EQ(game.rapidfires, 0);
    EXPECT_EQ(game.gold, 20);

    ClickButton(play, "start");
    ASSERT_EQ(play.LevelIndex(), MyGame::Level_firstlevel);

    // Each cleared level: the level-clear screen notes it, the shop sells,
    // and its next-level button leads to the level after.
    struct Clear
    {
        const char* buy;
        bool levelClear2;
        int32_t gold;
        int32_t lives;
        int32_t rapidfires;
        uint32_t next;
    };
    const Clear clears[] = {{"Buylife", false, 15, 3, 0, MyGame::Level_level0},
                            {"Quiverup", true, 0, 3, 1, MyGame::Level_LastLevel}};
    for (const Clear& clear : clears)
    {
        SCOPED_TRACE(clear.buy);
        play.GoToLevel(MyGame::Level_LevelClear);
        EXPECT_TRUE(game.levelClear1);
        EXPECT_EQ(game.levelClear2, clear.levelClear2);
        play.GoToLevel(MyGame::Level_intermediate);
        ClickButton(play, clear.buy);
        EXPECT_EQ(game.gold, clear.gold);
        EXPECT_EQ(game.lives, clear.lives);
        EXPECT_EQ(game.rapidfires, clear.rapidfires);
        ClickButton(play, "NextLevel");
        ASSERT_EQ(play.LevelIndex(), clear.next);
    }

    // The game won: game clear, credits, menu. The menu now keeps what the
    // play-through gathered.
    game.hp = 1;
    play.GoToLevel(MyGame::Level_gameclear);
    EXPECT_TRUE(game.gameCleared);
    EXPECT_EQ(game.hp, 5);
    play.GoToLevel(MyGame::Level_credits);
    play.GoToLevel(MyGame::Level_menu);
    EXPECT_FALSE(game.levelClear1 || game.levelClear2);
    EXPECT_EQ(game.lives, 3);
    EXPECT_EQ(game.rapidfires, 1);

    // A new start begins again with the first level.
    ClickButton(play, "start");
    EXPECT_EQ(play.LevelIndex(), MyGame::Level_firstlevel);
}
