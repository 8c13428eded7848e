#include "PlayTest.h"
#include "RunVariables.h"

#include "Brevonia_Input.h"
#include "Physics_PhysicsEngine.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
    // Builds the game's levels, but first turns every run variable away from
    // its start value while the first level is built, which the game does
    // just before it starts: whatever start values the first frame leaves
    // are then the game start's own work.
    class ScramblingFactory : public MyLevelFactory
    {
    public:
        Marrowgate::Level* CreateLevel(uint32_t index) override
        {
            if (!scrambled)
                PlayTest::WriteRunVariables(*MyGame::GetInstance(),
                                            {7, -1, 1, 1, 3, 1, true, true, true, true, 4, 1, 2, true, true, true});
            scrambled = true;
            return MyLevelFactory::CreateLevel(index);
        }

    private:
        bool scrambled = false;
    };
}

TEST_F(PlayTestFixture, TheGameStartsWithItsSettingsAndRunVariables)
{
    PlayTest::Session play(MARROW_NEW ScramblingFactory(), MyGame::Level_opening);
    MyGame& game = play.Game();
    EXPECT_STREQ(game.GetWindow().GetTitle(), "Brevonia");
    EXPECT_EQ(std::string(game.GetWindow().GetIcon()), std::string(game.GetDirectory().c_str()) +
                                                           "\\Resources\\GameIcon\\GameIcon.ico");
    EXPECT_EQ(game.GetDesiredFrameRate(), 60.0);
    EXPECT_TRUE(game.IsFrameRateLocked());
    EXPECT_EQ(game.GetMasterVolume(), 1.0f);
    EXPECT_EQ(game.GetPhysicsEngine()->GetScale(), 15.0f);
    EXPECT_EQ(game.GetPhysicsEngine()->GetAccuracy(), 200u);
    EXPECT_EQ(game.GetResolutionWidth(), 1024u);
    EXPECT_EQ(game.GetResolutionHeight(), 768u);
    EXPECT_EQ(game.GetStartingLevelIndex(), static_cast<uint32_t>(MyGame::Level_opening));

    // What the game asks of the display (the tests' sessions keep a window).
    const Engine::ApplicationSettings asked = MyGame::GetStartSettings();
    EXPECT_EQ(asked.width, 1024);
    EXPECT_EQ(asked.height, 768);
    EXPECT_EQ(asked.refreshRate, 100);
    EXPECT_TRUE(asked.fullScreen);
    EXPECT_FALSE(asked.vsync);

    const PlayTest::RunVariables start{0, 2, 4, 0, 0, 0, false, false, false, false, 0, 0, 0, false, false, false};
    EXPECT_EQ(PlayTest::ReadRunVariables(game), start);
    // The game starts once: a later level keeps what the play-through set.
    game.gold = 5;
    play.GoToLevel(MyGame::Level_credits);
    EXPECT_EQ(game.gold, 5);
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
