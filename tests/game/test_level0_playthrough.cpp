// "level0" played by keyboard and mouse through the real frame, looking at
// what the player sees: the checkpoints' flags, the HUD, and where she
// stands after a fall.

#include "PlayTest.h"
#include "Route_Level0.h"

#include "Brevonia_ArcherClass.h"
#include "Brevonia_Input.h"
#include "Marrowgate_Sprite.h"
#include "Marrowgate_Text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

using Routes::Level0::Leg;

namespace
{
    // The HUD line the player reads, as "HP: 4".
    std::string Hud(PlayTest::Session& play, const char* name)
    {
        const Marrowgate::Text* text = play.Find<Marrowgate::Text>(name);
        if (text == nullptr)
            return "(none)";
        const Core::String& shown = text->GetText();
        return std::string(shown.data(), shown.size());
    }

    // A checkpoint shows its raised flag (frame 1) once she has touched it.
    bool FlagRaised(PlayTest::Session& play, const char* name)
    {
        const Marrowgate::Sprite* checkpoint = play.Find<Marrowgate::Sprite>(name);
        return checkpoint != nullptr && checkpoint->GetCurrentFrameIndex() == 1;
    }

    // Frames until the condition holds; false when the limit runs out first.
    template <class Condition>
    bool StepUntil(PlayTest::Session& play, int limit, Condition condition)
    {
        for (int frame = 0; frame < limit; ++frame)
        {
            play.Step();
            if (condition())
                return true;
        }
        return false;
    }
}

// From the start over the steps, the walker, the flyer, the moving
// platforms, the lifts and the totem onto the first checkpoint's tile; then
// up the climb and over the travelators to the second checkpoint.
TEST_F(PlayTestFixture, Level0RoutePassesBothCheckpoints)
{
    PlayTest::Session play(MyGame::Level_level0);
    ASSERT_EQ(play.LevelIndex(), MyGame::Level_level0);
    EXPECT_FALSE(FlagRaised(play, "checkpoint1"));

    ASSERT_TRUE(Routes::Level0::PlayLeg(play, Leg::ToFirstCheckpoint));
    EXPECT_TRUE(FlagRaised(play, "checkpoint1"));
    EXPECT_FALSE(FlagRaised(play, "checkpoint2"));
    // The walker fell to her arrows (so did the flyer and the first totem);
    // the flyer's swoop cost her one hit point.
    EXPECT_EQ(play.Find("enemy2"), nullptr);
    EXPECT_EQ(Hud(play, "HP"), "HP: 3");
    EXPECT_EQ(Hud(play, "Lives"), "Lives: 2");

    ASSERT_TRUE(Routes::Level0::PlayLeg(play, Leg::ToSecondCheckpoint));
    EXPECT_TRUE(FlagRaised(play, "checkpoint2"));
    // A flyer's swoop on the travelators cost her one more hit point.
    EXPECT_EQ(Hud(play, "HP"), "HP: 2");
    EXPECT_EQ(Hud(play, "Lives"), "Lives: 2");
    EXPECT_EQ(play.LevelIndex(), MyGame::Level_level0);
}

// A fall into the pit after the first checkpoint costs a life and puts her
// back on the checkpoint's tile with full hit points.
TEST_F(PlayTestFixture, Level0PitDeathRespawnsAtTheFirstCheckpoint)
{
    PlayTest::Session play(MyGame::Level_level0);
    ASSERT_TRUE(Routes::Level0::PlayLeg(play, Leg::ToFirstCheckpoint));
    const int32_t lives = play.Game().lives;

    play.HoldKey(Brevonia::Keys::D);
    ASSERT_TRUE(StepUntil(play, 400, [&] { return play.Game().lives < lives; })) << "she never fell";
    play.ReleaseKey(Brevonia::Keys::D);
    EXPECT_EQ(Hud(play, "Lives"), "Lives: " + std::to_string(lives - 1));

    // Back on the checkpoint's tile (3800 to 3872, its top at 706) once the
    // death view has passed, standing still.
    const ArcherClass* archer = play.Find<ArcherClass>("archer");
    ASSERT_NE(archer, nullptr);
    EXPECT_TRUE(StepUntil(play, 300, [&] {
        return !archer->isAirborne && archer->GetPositionX() > 3800.0f && archer->GetPositionX() < 3872.0f &&
               std::fabs(archer->GetPositionY() - 755.0f) < 3.0f;
    })) << "she is at " << archer->GetPositionX() << ", " << archer->GetPositionY();
    play.Step(30);
    EXPECT_NEAR(archer->GetPositionX(), 3840.0f, 3.0f);
    EXPECT_EQ(Hud(play, "HP"), "HP: 5");
    EXPECT_EQ(Hud(play, "Lives"), "Lives: " + std::to_string(lives - 1));
    EXPECT_TRUE(FlagRaised(play, "checkpoint1"));
}


// The whole way: the boss falls, the portal shows at his arena's end, and
// touching it leaves the level for "LevelClear".
TEST_F(PlayTestFixture, Level0PlayedThroughToLevelClear)
{
    PlayTest::Session play(MyGame::Level_level0);
    ASSERT_TRUE(Routes::Level0::PlayLeg(play, Leg::ToFirstCheckpoint));
    ASSERT_TRUE(Routes::Level0::PlayLeg(play, Leg::ToSecondCheckpoint));
    const int32_t hp = play.Game().hp;
    ASSERT_TRUE(Routes::Level0::PlayLeg(play, Leg::Boss));
    EXPECT_EQ(play.Find("boss"), nullptr);
    EXPECT_EQ(play.Game().bossDefeated, 1);
    // She jumped over him each time he came at her: his touch never hurt her.
    EXPECT_EQ(play.Game().hp, hp);
    const Marrowgate::Sprite* portal = play.Find<Marrowgate::Sprite>("flag");
    ASSERT_NE(portal, nullptr);
    play.Step();
    EXPECT_TRUE(portal->GetVisible());
    EXPECT_NEAR(portal->GetPositionX(), 6757.0f, 1.0f);
    const int32_t lives = play.Game().lives;

    ASSERT_TRUE(Routes::Level0::PlayLeg(play, Leg::ToPortal));
    EXPECT_EQ(play.LevelIndex(), MyGame::Level_LevelClear);
    // No life lost on the way; the arrow she lets go as he falls may take
    // the red herb he leaves, a life more.
    EXPECT_GE(play.Game().lives, lives);
    EXPECT_GT(play.Game().hp, 0);
}
