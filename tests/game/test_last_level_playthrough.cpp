// The final level played through by keyboard and mouse, as a player would:
// at each milestone of the way the test looks at what she sees there, and at
// the end at the run variables the level leaves to the game-clear screen.

#include "PlayTest.h"
#include "Route_LastLevel.h"
#include "Routes.h"

#include "Marrowgate_Layer.h"
#include "Marrowgate_Level.h"
#include "Marrowgate_Sprite.h"

#include <gtest/gtest.h>

#include <map>

using Routes::LastLevel::Milestone;

namespace
{
    // The object of that name nearest to (x, y), or none.
    const Marrowgate::GameObject* NearestTo(PlayTest::Session& play, const char* name, float x, float y)
    {
        Marrowgate::Layer::ObjectList objects;
        play.Level()->GetLayer(1)->ListGameObjectsByName(name, objects);
        const Marrowgate::GameObject* nearest = nullptr;
        float best = 1e9f;
        for (const Marrowgate::GameObject* object : objects)
        {
            const float dx = object->GetPositionX() - x;
            const float dy = object->GetPositionY() - y;
            if (dx * dx + dy * dy < best)
            {
                best = dx * dx + dy * dy;
                nearest = object;
            }
        }
        return nearest;
    }

    // What the player sees at each milestone.
    void LookAround(PlayTest::Session& play, Milestone milestone)
    {
        MyGame& game = play.Game();
        const auto* archer = play.Find<Marrowgate::Sprite>("archer");
        switch (milestone)
        {
        case Milestone::TouchPlatformRiding:
        {
            // Carried well to the right of where the platform waited.
            const auto* platform = NearestTo(play, "moveplat", archer->GetPositionX(), archer->GetPositionY());
            ASSERT_NE(platform, nullptr);
            EXPECT_GT(platform->GetPositionX(), 1400.0f);
            EXPECT_EQ(platform->GetPositionY(), 58.0f);
            EXPECT_NEAR(archer->GetPositionY() - 49.0f, 73.0f, 2.0f);
            break;
        }
        case Milestone::IgnitionShotDown:
        {
            EXPECT_EQ(play.Find<Marrowgate::Sprite>("IGNITION"), nullptr);
            const auto* platform = static_cast<const Marrowgate::Sprite*>(NearestTo(play, "moveplat", 3955, 603));
            ASSERT_NE(platform, nullptr);
            EXPECT_EQ(platform->GetCurrentFrameIndex(), 1u);
            break;
        }
        case Milestone::Teleported:
            EXPECT_EQ(archer->GetPositionX(), 980.0f);
            EXPECT_GT(archer->GetPositionY(), 1300.0f);
            break;
        case Milestone::LiftAtTop:
            EXPECT_NEAR(archer->GetPositionX(), 6481.0f, 60.0f);
            EXPECT_NEAR(archer->GetPositionY() - 49.0f, 2025.0f, 3.0f);
            break;
        case Milestone::CheckpointPassed:
            EXPECT_EQ(play.Find<Marrowgate::Sprite>("checkpoint1")->GetCurrentFrameIndex(), 1u);
            EXPECT_NEAR(archer->GetPositionY() - 49.0f, 2037.0f, 2.0f);
            break;
        case Milestone::WallClosed:
        {
            const auto* wall = NearestTo(play, "wall", 3904, 2932);
            ASSERT_NE(wall, nullptr);
            EXPECT_EQ(wall->GetPositionX(), 3904.0f);
            EXPECT_EQ(wall->GetPositionY(), 2932.0f);
            break;
        }
        case Milestone::BossAwake:
            // Hidden while she walked in from the wall, shown as she passes
            // x 3100.
            EXPECT_LE(archer->GetPositionX(), 3100.0f);
            EXPECT_GT(archer->GetPositionX(), 3080.0f);
            EXPECT_TRUE(play.Find<Marrowgate::Sprite>("leftboss")->GetVisible());
            EXPECT_TRUE(play.Find<Marrowgate::Sprite>("rightboss")->GetVisible());
            break;
        case Milestone::BossDefeated:
            EXPECT_EQ(play.Find<Marrowgate::Sprite>("leftboss"), nullptr);
            EXPECT_EQ(play.Find<Marrowgate::Sprite>("rightboss"), nullptr);
            EXPECT_EQ(play.Find<Marrowgate::Sprite>("leftsaw"), nullptr);
            EXPECT_EQ(play.Find<Marrowgate::Sprite>("rightsaw"), nullptr);
            EXPECT_EQ(game.finalBossKills, 2);
            break;
        case Milestone::GameClear:
            EXPECT_EQ(play.LevelIndex(), MyGame::Level_gameclear);
            break;
        }
    }
}

TEST_F(PlayTestFixture, LastLevelPlaythrough)
{
    PlayTest::Session play(MyGame::Level_LastLevel);
    MyGame& game = play.Game();
    ASSERT_EQ(play.LevelIndex(), MyGame::Level_LastLevel);

    std::map<Milestone, int> passed;
    const auto watch = [&](Milestone milestone, int frame)
    {
        SCOPED_TRACE("milestone " + std::to_string(static_cast<int>(milestone)));
        passed[milestone] = frame;
        LookAround(play, milestone);
        if (milestone == Milestone::WallClosed || milestone == Milestone::BossAwake)
            play.Screenshot(milestone == Milestone::WallClosed ? "lastlevel_play_wall" : "lastlevel_play_boss");
    };
    ASSERT_TRUE(Routes::LastLevel::Play(play, watch));

    // Every milestone, in the order of the way.
    ASSERT_EQ(passed.size(), 9u);
    int previous = -1;
    for (const auto& [milestone, frame] : passed)
    {
        EXPECT_GT(frame, previous) << static_cast<int>(milestone);
        previous = frame;
    }
    // The win machine holds her still for 5 s before the game-clear screen.
    EXPECT_NEAR(passed[Milestone::GameClear] - passed[Milestone::BossDefeated], 300, 2);

    // The run variables as the level leaves them: the red herb's life, the
    // coins of the flyers she shot, the quiver's rapid fire spent; the
    // game-clear screen has filled her hit points again.
    EXPECT_EQ(game.lives, 3);
    EXPECT_EQ(game.gold, 6);
    EXPECT_EQ(game.rapidfires, 0);
    EXPECT_EQ(game.hp, 5);
}
