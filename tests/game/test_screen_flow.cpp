/*
 * Drives whole play sessions frame by frame and checks how the screens lead into one another and
 * what starting each one does to the run variables. Most tests enter a screen with GoToLevel, give
 * it frames or input through the session, then read back the current level, the pause flag or the
 * run variables. The shop test instead builds its own levels from a test factory, so that button
 * and cursor can be placed exactly, and looks at the requested level rather than at an arrival.
 * Several tests reuse one session across their rows, so state left by one row is still there when
 * the next one begins.
 */
#include "PlayTest.h"
#include "RunVariables.h"

#include "Brevonia_Input.h"
#include "Brevonia_NextLevel.h"
#include "Marrowgate_Layer.h"
#include "Marrowgate_Text.h"
#include "TestActors.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace
{
    using PlayTest::RunVariables;

    // A play-through in the middle of things: every variable off its start.
    const RunVariables midGame{7, 9, 1, 1, 3, 1, true, true, true, false, 4, 1, 2, true, false, true};

    struct ScreenCase
    {
        const char* what;
        uint32_t level;
        RunVariables before;
        // Turns a copy of `before` into the state wanted after the screen starts. A variable it
        // does not touch is thereby expected to keep its value, so a screen that resets too much
        // fails as surely as one that resets too little.
        std::function<void(RunVariables&)> expect;
    };
}

// What each screen does to the run variables when it starts.
TEST_F(PlayTestFixture, EachScreenSetsItsRunVariables)
{
    RunVariables cleared = midGame;
    // The same menu is entered from midGame and from this copy: with gameCleared set, lives, hp
    // and the counters must survive and only the flags are lowered.
    cleared.gameCleared = true;
    RunVariables firstClear = midGame;
    // The level-clear screen is one level with two outcomes. Entered with levelClear1 false it
    // must raise that flag; entered from plain midGame it must raise levelClear2 instead.
    firstClear.levelClear1 = false;
    const auto closesThePause = [](RunVariables& v) { v.paused = v.optionsOpen = v.howtoOpen = false; };

    const ScreenCase cases[] = {
        {"menu", MyGame::Level_menu, midGame,
         [](RunVariables& v) {
             v.paused = v.optionsOpen = v.howtoOpen = v.levelClear1 = v.levelClear2 = false;
             v.lives = 2;
             v.hp = 4;
             // Gold is left out here, so it must survive the menu, whereas the game-over case
             // expects it to be zeroed.
             v.prayers = v.flyingEnemy1Defeated = v.rapidfires = v.bossDefeated = 0;
             v.flyingEnemyBDefeated = v.finalBossKills = 0;
         }},
        {"menu after the game was cleared", MyGame::Level_menu, cleared,
         [](RunVariables& v) { v.paused = v.optionsOpen = v.howtoOpen = v.levelClear1 = v.levelClear2 = false; }},
        {"how-to", MyGame::Level_Howto, midGame, closesThePause},
        {"shop", MyGame::Level_intermediate, midGame, closesThePause},
        {"game over", MyGame::Level_Gameover, cleared,
         [](RunVariables& v) {
             v.paused = v.optionsOpen = v.howtoOpen = v.levelClear1 = v.levelClear2 = false;
             v.hp = 5;
             v.lives = 2;
             v.gold = v.prayers = v.flyingEnemy1Defeated = v.rapidfires = v.bossDefeated = 0;
             v.flyingEnemyBDefeated = v.finalBossKills = 0;
         }},
        {"game clear", MyGame::Level_gameclear, midGame,
         [](RunVariables& v) {
             // Lives, gold, prayers and rapidfires are not named, so they must carry over
             // unchanged.
             v.paused = v.optionsOpen = v.howtoOpen = v.levelClear1 = v.levelClear2 = false;
             v.hp = 5;
             v.bossDefeated = v.flyingEnemyBDefeated = v.finalBossKills = v.flyingEnemy1Defeated = 0;
             v.gameCleared = true;
         }},
        {"first level clear", MyGame::Level_LevelClear, firstClear,
         [](RunVariables& v) {
             v.levelClear1 = true;
             v.paused = v.optionsOpen = v.howtoOpen = false;
         }},
        {"second level clear", MyGame::Level_LevelClear, midGame,
         [](RunVariables& v) {
             v.levelClear2 = true;
             v.paused = v.optionsOpen = v.howtoOpen = false;
         }},
        {"credits", MyGame::Level_credits, midGame, [](RunVariables&) {}},
        {"opening", MyGame::Level_opening, midGame, [](RunVariables&) {}},
    };

    PlayTest::Session play;
    for (const ScreenCase& screen : cases)
    {
        SCOPED_TRACE(screen.what);
        // Written before the switch, because the screen changes the variables as it starts.
        // Writing the full set for each row also keeps the rows independent, although they share a
        // session.
        PlayTest::WriteRunVariables(play.Game(), screen.before);
        play.GoToLevel(screen.level);
        // Stops the test if the switch did not happen; otherwise the variables would be compared
        // against the wrong screen's expectations.
        ASSERT_EQ(play.LevelIndex(), screen.level);
        RunVariables expected = screen.before;
        screen.expect(expected);
        EXPECT_EQ(PlayTest::ReadRunVariables(play.Game()), expected);
    }
}

// The timed screens pass on after their time: those a click cannot shorten
// are clicked meanwhile, the others (which a click leaves) see no input.
TEST_F(PlayTestFixture, TimedScreensPassOnAfterTheirTime)
{
    struct Timed
    {
        uint32_t from;
        int seconds;
        uint32_t to;
        bool clickedMeanwhile;
    };
    const Timed screens[] = {{MyGame::Level_opening, 6, MyGame::Level_menu, false},
                             {MyGame::Level_Gameover, 5, MyGame::Level_menu, true},
                             {MyGame::Level_LevelClear, 5, MyGame::Level_intermediate, true},
                             {MyGame::Level_gameclear, 5, MyGame::Level_credits, true},
                             {MyGame::Level_credits, 10, MyGame::Level_menu, false}};
    PlayTest::Session play;
    for (const Timed& screen : screens)
    {
        SCOPED_TRACE(screen.from);
        play.GoToLevel(screen.from);
        // Stops ten frames short of the due time at 60 frames a second. For the 6 s opening that
        // is 350 frames, when it must still be showing; the 20 further frames below reach 370,
        // past the 360 at which it is due to end.
        int frames = screen.seconds * 60 - 10;
        if (screen.clickedMeanwhile)
        {
            play.Step(60);
            play.Click();
            // The second played before the click counts towards the screen's time: a 5 s screen
            // has 290 - 60 = 230 frames left to play here. If the click cut the screen short, the
            // first check below would fail.
            frames -= 60;
        }
        play.Step(frames);
        EXPECT_EQ(play.LevelIndex(), screen.from);
        play.Step(20);
        EXPECT_EQ(play.LevelIndex(), screen.to);
    }
}

TEST_F(PlayTestFixture, KeysLeaveTheCreditsHowToAndMenu)
{
    PlayTest::Session play;
    for (int key : {Brevonia::Keys::Space, Brevonia::Keys::Escape, Brevonia::Keys::Enter})
    {
        // Entered anew for each key, since the key before it has already led to the menu.
        play.GoToLevel(MyGame::Level_credits);
        play.TapKey(key);
        play.Step(2);
        EXPECT_EQ(play.LevelIndex(), MyGame::Level_menu) << key;
    }
    play.GoToLevel(MyGame::Level_credits);
    play.Click(Brevonia::Buttons::Right);
    play.Step(2);
    EXPECT_EQ(play.LevelIndex(), MyGame::Level_menu);

    play.GoToLevel(MyGame::Level_Howto);
    play.TapKey(Brevonia::Keys::Escape);
    play.Step(2);
    EXPECT_EQ(play.LevelIndex(), MyGame::Level_menu);

    // Escape on the menu ends the program.
    EXPECT_FALSE(play.HasQuit());
    // Has to come last, as it ends the session's game. It relies on the how-to screen having just
    // returned to the menu; the check before it shows that the Escape pressed there did not quit
    // as well.
    play.TapKey(Brevonia::Keys::Escape);
    play.Step(2);
    EXPECT_TRUE(play.HasQuit());
}

// Escape on the other screens only toggles the pause.
TEST_F(PlayTestFixture, EscapeDoesNotLeaveTheTimedScreensOrTheShop)
{
    PlayTest::Session play;
    for (uint32_t level : {MyGame::Level_Gameover, MyGame::Level_LevelClear, MyGame::Level_gameclear,
                           MyGame::Level_intermediate})
    {
        play.GoToLevel(level);
        play.TapKey(Brevonia::Keys::Escape);
        play.Step(3);
        EXPECT_EQ(play.LevelIndex(), level);
        // Shows that the key was received and not merely ignored. Each of these screens lowers the
        // flag when it starts, so one Escape raises it again even though the previous row left it
        // raised.
        EXPECT_TRUE(play.Game().paused);
    }
}

// The shop's next-level button: highlighted under the cursor, and a click
// goes on to "level0", or to "LastLevel" once the second level is cleared.
TEST_F(PlayTestFixture, TheShopsButtonLeadsToTheNextPlayableLevel)
{
    using namespace Brevonia::Content;
    // Two frames, so that the plain button (0) and the highlighted one (1) can be told apart by
    // index. It is static because the sprite rows keep its address.
    static constexpr AnimationSheet button{"Animation6.png", 2, 1, {1.0f, 1.0f}};
    for (bool secondCleared : {false, true})
    {
        auto* factory = MARROW_NEW PlayTest::TestLevelFactory();
        PlayTest::TestLevelFactory::TestLevel shop;
        // The button is not playing, so its frame does not advance by itself and a change of index
        // comes from the highlight. The cursor starts 500 units to its left, well clear of it.
        shop.rows[1] = {
            SpriteRow{.className = "NextLevel", .name = "next", .animations = {&button}, .collision = &C2,
                      .playing = false, .position = {200, 0}},
            SpriteRow{.name = "cursor", .animations = {&Sheet_Credits}, .collision = &C1, .position = {-300, 0}},
        };
        shop.afterBuild = [](MyLevelFactory& built, Marrowgate::Level&) {
            Collision2D::CollisionActor* actor = PlayTest::MakeTestActor(40.0f);
            Marrowgate::Layer::ObjectList pending;
            // The layer has not yet taken in the objects just built, so they are found among its
            // pending additions. All of them share the one actor.
            built.layer1->ListPendingAdditions(pending);
            for (Marrowgate::GameObject* object : pending)
                PlayTest::AttachActor(object, actor);
        };
        // Levels up to "LastLevel", so that both requests are taken.
        for (uint32_t i = 0; i <= MyGame::Level_LastLevel; ++i)
            factory->AddLevel(shop);
        PlayTest::Session play(factory, MyGame::Level_Howto);
        play.Game().levelClear2 = secondCleared;
        play.Step(2);
        auto* next = play.Find<NextLevel>("next");
        auto* cursor = play.Find<Marrowgate::Sprite>("cursor");
        ASSERT_NE(next, nullptr);
        ASSERT_NE(cursor, nullptr);
        EXPECT_EQ(next->GetCurrentFrameIndex(), 0u);

        // A click away from the button does nothing.
        play.Click();
        play.Step();
        EXPECT_FALSE(play.Game().IsLevelSwitchPending());

        // Now 10 units across and 5 up from the button's position at (200, 0), so the two overlap.
        cursor->SetPosition(210.0f, 5.0f);
        play.Step(2);
        EXPECT_EQ(next->GetCurrentFrameIndex(), 1u);
        play.Click();
        play.Step();
        // Reads the request while it is still pending. Each index holds the same shop, so the
        // index is what tells the two destinations apart.
        EXPECT_EQ(play.Game().GetPendingLevelIndex(),
                  secondCleared ? MyGame::Level_LastLevel : MyGame::Level_level0);
    }
}

// The credits: the hint, then the picture with a collision object of its own
// that nothing can hit.
TEST_F(PlayTestFixture, TheCreditsShowTheirPictureAndHint)
{
    PlayTest::Session play(MyGame::Level_credits);
    play.Step(5);
    Marrowgate::Layer::ObjectList objects;
    play.Level()->GetLayer(1)->ListGameObjects(objects);
    // Guards the indexing below, which also depends on the order of the list: hint first, picture
    // second.
    ASSERT_EQ(objects.size(), 2u);
    auto* hint = dynamic_cast<Marrowgate::Text*>(objects[0]);
    auto* picture = dynamic_cast<Marrowgate::Sprite*>(objects[1]);
    ASSERT_NE(hint, nullptr);
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(std::string(hint->GetText().c_str()), "Press spacebar to return.");
    EXPECT_EQ(hint->GetPositionX(), 308.0f);
    EXPECT_EQ(hint->GetPositionY(), -345.0f);
    EXPECT_EQ(std::string(picture->GetName().c_str()), "sprite0");
    EXPECT_EQ(picture->GetCollisionActorIndex(), 65);
    ASSERT_NE(picture->GetCollisionObject(), nullptr);
    EXPECT_FALSE(picture->ObjectInCollision());
    EXPECT_EQ(play.Level()->GetLayer(0)->GetGameObjectsCount(), 0u);
    EXPECT_EQ(play.Level()->GetLayer(2)->GetGameObjectsCount(), 1u);
    // Asking for a screenshot makes the frame be drawn for real, so this covers the drawing of the
    // screen as well as its objects.
    EXPECT_FALSE(play.Screenshot("credits").empty());
}
