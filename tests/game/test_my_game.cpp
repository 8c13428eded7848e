#include "PlayTest.h"

#include "Brevonia_Input.h"
#include "Physics_PhysicsEngine.h"

#include <gtest/gtest.h>

#include <string>

TEST_F(PlayTestFixture, TheGameStartsWithItsSettingsAndRunVariables)
{
    PlayTest::Session play;
    MyGame& game = play.Game();
    EXPECT_STREQ(game.GetWindow().GetTitle(), "Brevonia");
    EXPECT_EQ(std::string(game.GetWindow().GetIcon()), std::string(game.GetDirectory().c_str()) +
                                                           "\\Resources\\GameIcon\\GameIcon.ico");
    EXPECT_EQ(game.GetDesiredFrameRate(), 60.0);
    EXPECT_TRUE(game.IsFrameRateLocked());
    EXPECT_EQ(game.GetPhysicsEngine()->GetScale(), 15.0f);
    EXPECT_EQ(game.GetResolutionWidth(), 1024u);
    EXPECT_EQ(game.GetResolutionHeight(), 768u);
    EXPECT_EQ(game.GetStartingLevelIndex(), static_cast<uint32_t>(MyGame::Level_opening));

    EXPECT_EQ(game.gold, 0);
    EXPECT_EQ(game.lives, 2);
    EXPECT_EQ(game.hp, 4);
    EXPECT_FALSE(game.paused);
    EXPECT_FALSE(game.gameCleared);
}

TEST_F(PlayTestFixture, EscapePausesAndResumesClosingThePanels)
{
    PlayTest::Session play(MyGame::Level_intermediate);
    MyGame& game = play.Game();
    play.Step();
    play.TapKey(Brevonia::Keys::Escape);
    play.Step();
    EXPECT_TRUE(game.paused);
    game.optionsOpen = true;
    game.howtoOpen = true;
    play.Step();
    // Held, Escape counts once.
    play.HoldKey(Brevonia::Keys::Escape);
    play.Step(3);
    play.ReleaseKey(Brevonia::Keys::Escape);
    play.Step();
    EXPECT_FALSE(game.paused);
    EXPECT_FALSE(game.optionsOpen);
    EXPECT_FALSE(game.howtoOpen);
}

// Outside the three playable levels every contact stands as the engine
// preset it.
TEST_F(PlayTestFixture, ContactsOnScreensStand)
{
    PlayTest::Session play;
    for (uint32_t level : {MyGame::Level_menu, MyGame::Level_opening, MyGame::Level_intermediate})
    {
        play.GoToLevel(level);
        float restitution = 0.3f;
        float friction = 0.5f;
        EXPECT_TRUE(play.Game().OnContact(nullptr, nullptr, restitution, friction));
        EXPECT_EQ(restitution, 0.3f);
        EXPECT_EQ(friction, 0.5f);
    }
}
