// The whole game as a player plays it, by keys and mouse through the real
// frame: the opening, the menu, the three playable levels with the
// level-clear screen and the shop after each of the first two, the
// game-clear screen, the credits and back to the menu. The run variables are
// checked on every screen, a purchase is made in each shop the gold allows,
// and every screen is saved as build/screenshots/game_<nn>_<screen>.png for a
// person to look at:
//
//   xvfb-run -a -s "-screen 0 1280x1024x24" ctest --test-dir build -R WholeGame

#include "PlayTest.h"
#include "Routes.h"
#include "ScreenInput.h"

#include "Brevonia_Input.h"
#include "Marrowgate_Layer.h"
#include "Marrowgate_Level.h"
#include "Marrowgate_Sprite.h"
#include "Marrowgate_Text.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

using WholeGame = PlayTest::Fixture;

namespace
{
    // The run variables of a play-through; the defaults are the program's
    // start values.
    struct RunState
    {
        int32_t gold = 0;
        int32_t lives = 2;
        int32_t hp = 4;
        int32_t prayers = 0;
        int32_t rapidfires = 0;
        int32_t flyingEnemyBDefeated = 0;
        int32_t bossDefeated = 0;
        int32_t flyingEnemy1Defeated = 0;
        int32_t finalBossKills = 0;
        bool levelClear1 = false;
        bool levelClear2 = false;
        bool gameCleared = false;
        bool paused = false;
        bool optionsOpen = false;
        bool howtoOpen = false;
        bool muted = false;
    };

    RunState Read(const MyGame& g)
    {
        return {g.gold,           g.lives,          g.hp,           g.prayers,      g.rapidfires,
                g.flyingEnemyBDefeated, g.bossDefeated, g.flyingEnemy1Defeated, g.finalBossKills,
                g.levelClear1,    g.levelClear2,    g.gameCleared,  g.paused,       g.optionsOpen,
                g.howtoOpen,      g.muted};
    }

    // One line per run, so that a failure names the variables that differ.
    std::string Describe(const RunState& r)
    {
        char line[320];
        std::snprintf(line, sizeof line,
                      "gold %d, lives %d, hp %d, prayers %d, rapidfires %d, flyingEnemyBDefeated %d, "
                      "bossDefeated %d, flyingEnemy1Defeated %d, finalBossKills %d, levelClear %d%d, "
                      "gameCleared %d, paused %d, optionsOpen %d, howtoOpen %d, muted %d",
                      r.gold, r.lives, r.hp, r.prayers, r.rapidfires, r.flyingEnemyBDefeated, r.bossDefeated,
                      r.flyingEnemy1Defeated, r.finalBossKills, r.levelClear1, r.levelClear2, r.gameCleared,
                      r.paused, r.optionsOpen, r.howtoOpen, r.muted);
        return line;
    }

    void ExpectRun(PlayTest::Session& play, const RunState& expected)
    {
        EXPECT_EQ(Describe(Read(play.Game())), Describe(expected));
    }

    // The play-through and its pictures, numbered in the order taken.
    class Player
    {
    public:
        explicit Player(PlayTest::Session& play) : play(play) {}

        void Shoot(const char* screen)
        {
            char name[64];
            std::snprintf(name, sizeof name, "game_%02d_%s", ++shots, screen);
            EXPECT_FALSE(play.Screenshot(name).empty()) << name;
        }

        void Click(const char* button)
        {
            auto* sprite = play.Find<Marrowgate::Sprite>(button);
            ASSERT_NE(sprite, nullptr) << button;
            PlayTest::ClickOn(play, *sprite);
            play.Step();
        }

        // A line of the HUD layer (the shop's play field has texts of the
        // same names).
        std::string Hud(const char* name)
        {
            Marrowgate::Layer::ObjectList objects;
            play.Level()->GetLayer(0)->ListGameObjects(objects);
            for (Marrowgate::GameObject* object : objects)
            {
                auto* text = dynamic_cast<Marrowgate::Text*>(object);
                if (text != nullptr && PlayTest::Str(text->GetName()) == name)
                    return PlayTest::Str(text->GetText());
            }
            return "(missing)";
        }

        // A route ends when its level asks for the screen after it; the
        // switch is made at the start of the next frame.
        void EnterScreenAfterLevel(uint32_t screen)
        {
            for (int frame = 0; frame < 3 && play.LevelIndex() != screen; ++frame)
                play.Step();
            ASSERT_EQ(play.LevelIndex(), screen);
        }

        // Waits out a timed screen, which passes on to the next by itself.
        void WaitFor(uint32_t next, int seconds)
        {
            play.Step(seconds * 60 + 10);
            ASSERT_EQ(play.LevelIndex(), next);
        }

        // The HUD of a playable level shows the run at its first frame.
        void ExpectLevelHud(const RunState& run)
        {
            EXPECT_EQ(Hud("Gold"), "Gold: " + std::to_string(run.gold));
            EXPECT_EQ(Hud("Lives"), "Lives: " + std::to_string(run.lives));
            EXPECT_EQ(Hud("HP"), "HP: " + std::to_string(run.hp));
            EXPECT_EQ(Hud("rapidfire"), "Rapidfire (Key1): " + std::to_string(run.rapidfires));
            EXPECT_EQ(Hud("prayers"), "Prayer(Key2): " + std::to_string(run.prayers));
        }

        // Buys a quiver (15 gold) or else a life (5 gold) when the gold
        // allows; the run after the shop.
        RunState Shop(RunState run)
        {
            const char* item = run.gold >= 15 ? "Quiverup" : run.gold >= 5 ? "Buylife" : nullptr;
            if (item != nullptr)
            {
                Click(item);
                if (run.gold >= 15)
                {
                    run.gold -= 15;
                    ++run.rapidfires;
                }
                else
                {
                    run.gold -= 5;
                    ++run.lives;
                }
                ++purchases;
            }
            ExpectRun(play, run);
            EXPECT_EQ(Hud("text0"), "Gold: " + std::to_string(run.gold));
            EXPECT_EQ(Hud("text1"), "Lives: " + std::to_string(run.lives));
            EXPECT_EQ(Hud("text2"), "Rapidfire (Key1): " + std::to_string(run.rapidfires));
            return run;
        }

        int purchases = 0;

    private:
        PlayTest::Session& play;
        int shots = 0;
    };
}

TEST_F(WholeGame, FromTheOpeningThroughEveryLevelToTheCreditsAndBack)
{
    PlayTest::Session play;
    Player player(play);
    RunState run;

    // The opening, left with Space before its six seconds are over.
    play.Step(60);
    ASSERT_EQ(play.LevelIndex(), MyGame::Level_opening);
    ExpectRun(play, run);
    player.Shoot("opening");
    play.TapKey(Brevonia::Keys::Space);
    play.Step(2);
    ASSERT_EQ(play.LevelIndex(), MyGame::Level_menu);

    // The menu; its start button leads to the first level.
    PlayTest::PointAt(play, -300.0f, 260.0f);
    play.Step(20);
    ExpectRun(play, run);
    player.Shoot("menu");
    ASSERT_NO_FATAL_FAILURE(player.Click("start"));
    ASSERT_EQ(play.LevelIndex(), MyGame::Level_firstlevel);
    ExpectRun(play, run);
    player.ExpectLevelHud(run);
    player.Shoot("firstlevel");
    ASSERT_TRUE(Routes::PlayFirstlevel(play));

    // Cleared once the flying enemy is down and the portal taken.
    ASSERT_NO_FATAL_FAILURE(player.EnterScreenAfterLevel(MyGame::Level_LevelClear));
    run = Read(play.Game());
    EXPECT_EQ(run.flyingEnemyBDefeated, 1);
    EXPECT_TRUE(run.levelClear1);
    EXPECT_FALSE(run.levelClear2);
    EXPECT_FALSE(run.paused || run.optionsOpen);
    EXPECT_GE(run.lives, 0);
    EXPECT_EQ(run.finalBossKills + run.bossDefeated, 0);
    play.Step(30);
    player.Shoot("levelclear");
    ASSERT_NO_FATAL_FAILURE(player.WaitFor(MyGame::Level_intermediate, 5));

    // The shop, then the second level.
    play.Step(10);
    run = player.Shop(run);
    player.Shoot("shop");
    ASSERT_NO_FATAL_FAILURE(player.Click("NextLevel"));
    ASSERT_EQ(play.LevelIndex(), MyGame::Level_level0);
    ExpectRun(play, run);
    player.ExpectLevelHud(run);
    player.Shoot("level0");
    ASSERT_TRUE(Routes::PlayLevel0(play));

    // Cleared once the boss is down; what the first level won stays.
    ASSERT_NO_FATAL_FAILURE(player.EnterScreenAfterLevel(MyGame::Level_LevelClear));
    run = Read(play.Game());
    EXPECT_EQ(run.bossDefeated, 1);
    EXPECT_EQ(run.flyingEnemyBDefeated, 1);
    EXPECT_TRUE(run.levelClear1 && run.levelClear2);
    EXPECT_FALSE(run.paused || run.optionsOpen);
    EXPECT_GE(run.lives, 0);
    play.Step(30);
    player.Shoot("levelclear2");
    ASSERT_NO_FATAL_FAILURE(player.WaitFor(MyGame::Level_intermediate, 5));

    // The shop again; its button now leads to the final level.
    play.Step(10);
    run = player.Shop(run);
    player.Shoot("shop2");
    EXPECT_GT(player.purchases, 0) << "the routes gathered too little gold for a purchase";
    ASSERT_NO_FATAL_FAILURE(player.Click("NextLevel"));
    ASSERT_EQ(play.LevelIndex(), MyGame::Level_LastLevel);
    ExpectRun(play, run);
    player.ExpectLevelHud(run);
    player.Shoot("lastlevel");
    ASSERT_TRUE(Routes::PlayLastLevel(play));

    // Both halves of the final boss down: the game is cleared, the hit
    // points restored and the defeats forgotten; the rest stays.
    ASSERT_NO_FATAL_FAILURE(player.EnterScreenAfterLevel(MyGame::Level_gameclear));
    run = Read(play.Game());
    EXPECT_TRUE(run.gameCleared);
    EXPECT_EQ(run.hp, 5);
    EXPECT_EQ(run.flyingEnemyBDefeated + run.bossDefeated + run.flyingEnemy1Defeated + run.finalBossKills, 0);
    EXPECT_FALSE(run.levelClear1 || run.levelClear2 || run.paused || run.optionsOpen);
    EXPECT_GE(run.lives, 0);
    play.Step(30);
    player.Shoot("gameclear");
    ASSERT_NO_FATAL_FAILURE(player.WaitFor(MyGame::Level_credits, 5));

    // The credits run their ten seconds, then the menu, which after a
    // cleared game keeps what the play-through gathered.
    play.Step(30);
    ExpectRun(play, run);
    player.Shoot("credits");
    ASSERT_NO_FATAL_FAILURE(player.WaitFor(MyGame::Level_menu, 10));
    play.Step(20);
    ExpectRun(play, run);
    player.Shoot("menu_after");

    // A new start begins again with the first level.
    ASSERT_NO_FATAL_FAILURE(player.Click("start"));
    EXPECT_EQ(play.LevelIndex(), MyGame::Level_firstlevel);
    ExpectRun(play, run);
}
