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
#include <map>
#include <string>

using WholeGame = PlayTest::Fixture;

namespace
{
    // The run variables by name, so that a failure names those that differ.
    using RunState = std::map<std::string, int32_t>;

    RunState Read(const MyGame& g)
    {
        return {{"gold", g.gold},
                {"lives", g.lives},
                {"hp", g.hp},
                {"bossDefeated", g.bossDefeated},
                {"prayers", g.prayers},
                {"flyingEnemy1Defeated", g.flyingEnemy1Defeated},
                {"paused", g.paused},
                {"optionsOpen", g.optionsOpen},
                {"levelClear1", g.levelClear1},
                {"levelClear2", g.levelClear2},
                {"rapidfires", g.rapidfires},
                {"flyingEnemyBDefeated", g.flyingEnemyBDefeated},
                {"finalBossKills", g.finalBossKills},
                {"muted", g.muted},
                {"gameCleared", g.gameCleared},
                {"howtoOpen", g.howtoOpen}};
    }

    void ExpectRun(PlayTest::Session& play, const RunState& expected)
    {
        EXPECT_EQ(Read(play.Game()), expected);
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

        // The HUD of a playable level shows the run from its first frame.
        void ExpectLevelHud(RunState run)
        {
            EXPECT_EQ(Hud("Gold"), "Gold: " + std::to_string(run["gold"]));
            EXPECT_EQ(Hud("Lives"), "Lives: " + std::to_string(run["lives"]));
            EXPECT_EQ(Hud("HP"), "HP: " + std::to_string(run["hp"]));
            EXPECT_EQ(Hud("rapidfire"), "Rapidfire (Key1): " + std::to_string(run["rapidfires"]));
            EXPECT_EQ(Hud("prayers"), "Prayer(Key2): " + std::to_string(run["prayers"]));
        }

        // Buys a quiver (15 gold), or else a life (5 gold), when the gold
        // allows; the run after the shop.
        RunState Shop(RunState run)
        {
            int32_t& gold = run["gold"];
            if (gold >= 5)
            {
                const bool quiver = gold >= 15;
                Click(quiver ? "Quiverup" : "Buylife");
                gold -= quiver ? 15 : 5;
                ++run[quiver ? "rapidfires" : "lives"];
                ++purchases;
            }
            ExpectRun(play, run);
            EXPECT_EQ(Hud("text0"), "Gold: " + std::to_string(run["gold"]));
            EXPECT_EQ(Hud("text1"), "Lives: " + std::to_string(run["lives"]));
            EXPECT_EQ(Hud("text2"), "Rapidfire (Key1): " + std::to_string(run["rapidfires"]));
            return run;
        }

        int purchases = 0;

    private:
        PlayTest::Session& play;
        int shots = 0;
    };

    struct PlayableRun
    {
        const char* name;
        uint32_t index;
        ::testing::AssertionResult (*route)(PlayTest::Session&);
        // The screen the level ends in, and the run variables it shows
        // there that the level and that screen have set.
        uint32_t screen;
        const char* screenName;
        RunState cleared;
    };
}

TEST_F(WholeGame, FromTheOpeningThroughEveryLevelToTheCreditsAndBack)
{
    PlayTest::Session play;
    Player player(play);

    // The program's start: every run variable 0 or false but the lives and
    // hit points.
    play.Step(60);
    ASSERT_EQ(play.LevelIndex(), MyGame::Level_opening);
    RunState run = Read(play.Game());
    for (auto& [name, value] : run)
        value = 0;
    run["lives"] = 2;
    run["hp"] = 4;
    ExpectRun(play, run);

    // The opening, left with Space before its six seconds are over; the
    // menu's start button leads to the first level.
    player.Shoot("opening");
    play.TapKey(Brevonia::Keys::Space);
    play.Step(2);
    ASSERT_EQ(play.LevelIndex(), MyGame::Level_menu);
    PlayTest::PointAt(play, -300.0f, 260.0f);
    play.Step(20);
    ExpectRun(play, run);
    player.Shoot("menu");
    ASSERT_NO_FATAL_FAILURE(player.Click("start"));

    // Each level is cleared by its progress: the flying enemy, the boss, the
    // final boss's two halves. The game-clear screen forgets the defeats.
    const PlayableRun levels[] = {
        {"firstlevel", MyGame::Level_firstlevel, Routes::PlayFirstlevel, MyGame::Level_LevelClear, "levelclear",
         {{"flyingEnemyBDefeated", 1}, {"bossDefeated", 0}, {"levelClear1", 1}, {"levelClear2", 0}}},
        {"level0", MyGame::Level_level0, Routes::PlayLevel0, MyGame::Level_LevelClear, "levelclear",
         {{"flyingEnemyBDefeated", 1}, {"bossDefeated", 1}, {"levelClear1", 1}, {"levelClear2", 1}}},
        {"lastlevel", MyGame::Level_LastLevel, Routes::PlayLastLevel, MyGame::Level_gameclear, "gameclear",
         {{"flyingEnemyBDefeated", 0}, {"bossDefeated", 0}, {"flyingEnemy1Defeated", 0}, {"finalBossKills", 0},
          {"levelClear1", 0}, {"levelClear2", 0}, {"hp", 5}, {"gameCleared", 1}}},
    };
    for (const PlayableRun& level : levels)
    {
        SCOPED_TRACE(level.name);
        ASSERT_EQ(play.LevelIndex(), level.index);
        ExpectRun(play, run);
        player.ExpectLevelHud(run);
        player.Shoot(level.name);
        ASSERT_TRUE(level.route(play));

        ASSERT_NO_FATAL_FAILURE(player.EnterScreenAfterLevel(level.screen));
        run = Read(play.Game());
        for (const auto& [name, value] : level.cleared)
            EXPECT_EQ(run[name], value) << name;
        EXPECT_EQ(run["paused"] + run["optionsOpen"], 0);
        EXPECT_GE(run["lives"], 0);
        play.Step(30);
        player.Shoot(level.screenName);
        if (level.screen == MyGame::Level_gameclear)
            break;

        // The shop, and its button to the next level.
        ASSERT_NO_FATAL_FAILURE(player.WaitFor(MyGame::Level_intermediate, 5));
        play.Step(10);
        run = player.Shop(run);
        player.Shoot("shop");
        ASSERT_NO_FATAL_FAILURE(player.Click("NextLevel"));
    }
    EXPECT_GT(player.purchases, 0) << "the routes gathered too little gold for a purchase";

    // The credits run their ten seconds, then the menu, which after a
    // cleared game keeps what the play-through gathered.
    ASSERT_NO_FATAL_FAILURE(player.WaitFor(MyGame::Level_credits, 5));
    play.Step(30);
    ExpectRun(play, run);
    player.Shoot("credits");
    ASSERT_NO_FATAL_FAILURE(player.WaitFor(MyGame::Level_menu, 10));
    play.Step(20);
    ExpectRun(play, run);
    player.Shoot("menu_again");

    // A new start begins again with the first level.
    ASSERT_NO_FATAL_FAILURE(player.Click("start"));
    EXPECT_EQ(play.LevelIndex(), MyGame::Level_firstlevel);
    ExpectRun(play, run);
}
