#include "test_pickups_level.h"

#include "Brevonia_Input.h"
#include "Brevonia_TeleportClass.h"
#include "Marrowgate_Sprite.h"

#include <gtest/gtest.h>

#include <memory>

using namespace PickupsLevel;

namespace
{
    struct PortalCase
    {
        const char* className;
        int32_t MyGame::*defeatFlag;
        Point exit;
        // Hidden until the flag is set.
        bool hides;
    };

    constexpr PortalCase portalCases[] = {
        {"PortalClass", &MyGame::bossDefeated, {6757, 352}, true},
        {"Portal2Class", &MyGame::flyingEnemyBDefeated, {10400, 198}, false},
    };

    constexpr Point ParkedAt{-553, 506};

    // The archer waits at the portal's exit.
    std::unique_ptr<PlayTest::Session> StartPortalLevel(const PortalCase& portal)
    {
        auto play = std::make_unique<PlayTest::Session>(
            MakeFactory({Archer({portal.exit.x, portal.exit.y + 10}),
                         Solid(portal.className, "flag", ParkedAt, PickupSheet_Flag)}),
            0);
        play->Step();
        return play;
    }
}

// Before its level's guardian is beaten the portal waits where the level
// put it and the archer finds nothing at the exit; afterwards it stands at
// the exit and her touch leads to the level-clear screen 1.5 s later, even
// if she walks away at once.
TEST_F(PlayTestFixture, PickupsPortalLeadsToLevelClearOnlyAfterTheGuardianFalls)
{
    for (const PortalCase& portal : portalCases)
    {
        SCOPED_TRACE(portal.className);
        std::unique_ptr<PlayTest::Session> play = StartPortalLevel(portal);
        MyGame& game = play->Game();
        auto* flag = play->Find("flag");
        auto* archer = play->Find("archer");
        ASSERT_NE(flag, nullptr);
        ASSERT_NE(archer, nullptr);

        play->Step(120);
        EXPECT_EQ(play->LevelIndex(), 0u);
        EXPECT_EQ(flag->GetPositionX(), ParkedAt.x);
        EXPECT_EQ(flag->GetPositionY(), ParkedAt.y);
        EXPECT_EQ(flag->GetVisible(), !portal.hides);

        game.*portal.defeatFlag = 1;
        play->Step();
        EXPECT_EQ(flag->GetPositionX(), portal.exit.x);
        EXPECT_EQ(flag->GetPositionY(), portal.exit.y);
        EXPECT_TRUE(flag->GetVisible());
        // One collision step to see her, one update to start the countdown.
        play->Step();
        Place(*archer, 0.0f, 1000.0f);
        play->Step(85);
        EXPECT_EQ(play->LevelIndex(), 0u);
        play->Step(10);
        EXPECT_EQ(play->LevelIndex(), MyGame::Level_LevelClear);
    }
}

// A portal has no pause test: its countdown runs on while the game is paused.
TEST_F(PlayTestFixture, PickupsPortalCountsDownWhilePaused)
{
    std::unique_ptr<PlayTest::Session> play = StartPortalLevel(portalCases[0]);
    play->Game().bossDefeated = 1;
    play->Step(2);
    play->TapKey(Brevonia::Keys::Escape);
    play->Step(95);
    EXPECT_TRUE(play->Game().paused);
    EXPECT_EQ(play->LevelIndex(), MyGame::Level_LevelClear);
}

// 0.5 s after the archer touches the teleporter she stands at (980, 1382),
// cut there without a sweep: a herb on the way is left alone. Touches in the
// next 2 s do nothing; after them the teleporter works again.
TEST_F(PlayTestFixture, PickupsTeleporterMovesTheArcherWithoutASweep)
{
    constexpr Point teleportAt{500, 500};
    constexpr Point target{980, 1382};
    PlayTest::Session play(MakeFactory({
                               Archer({0, 0}),
                               Solid("TeleportClass", "teleport", teleportAt, PickupSheet_Teleport),
                               Solid("HerbClass", "herb", {740, 941}, PickupSheet_Herb),
                           }),
                           0);
    play.Step();
    MyGame& game = play.Game();
    game.hp = 3;
    auto* archer = play.Find("archer");
    ASSERT_NE(archer, nullptr);
    const auto stepOnTeleporter = [&] { Place(*archer, teleportAt.x, teleportAt.y + 10.0f); };

    stepOnTeleporter();
    play.Step(2);
    for (int frame = 0; frame < 25; ++frame)
    {
        EXPECT_NE(archer->GetPositionX(), target.x);
        play.Step();
    }
    play.Step(10);
    EXPECT_EQ(archer->GetPositionX(), target.x);
    EXPECT_EQ(archer->GetPositionY(), target.y);
    EXPECT_EQ(game.hp, 3);
    EXPECT_NE(play.Find("herb"), nullptr);

    // During the 2 s after a teleport a touch does nothing.
    stepOnTeleporter();
    play.Step(60);
    EXPECT_EQ(archer->GetPositionX(), teleportAt.x);
    Place(*archer, 0.0f, 0.0f);
    play.Step(70);
    EXPECT_EQ(archer->GetPositionX(), 0.0f);

    // Then it is ready again.
    stepOnTeleporter();
    play.Step(40);
    EXPECT_EQ(archer->GetPositionX(), target.x);
    EXPECT_EQ(archer->GetPositionY(), target.y);
}
