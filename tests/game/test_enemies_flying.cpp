// The flying enemies in small play fields of their own: the swoops, the
// bobbing and the fireballs, arrow hits, deaths and the pause.

#include "test_enemies_support.h"

#include "Brevonia_copyflyingenemyClass.h"
#include "Brevonia_feclass.h"
#include "Brevonia_flyingenemy0Class.h"
#include "Brevonia_flyingenemy1Class.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace EnemiesTest;

namespace
{
    constexpr Point Home{1000.0f, 1000.0f};

    SpriteRow Flyer(const char* className)
    {
        return EnemyRow(className, "flyingenemy1", Home, TestSheet_FlyingEnemy);
    }
}

// It hovers 3 s, dives at speed 20 to where the archer stood, then flies
// back home at speed 20 and hovers again.
TEST_F(PlayTestFixture, EnemiesFlyingEnemy0SwoopsAtTheArcherAndReturnsHome)
{
    Field field({Flyer("flyingenemy0Class")});
    auto* enemy = field.play.Find<flyingenemy0Class>("flyingenemy1");
    ASSERT_NE(enemy, nullptr);
    field.Place(field.Archer(), 1200.0f, 800.0f);
    field.Archer().invulnerability = 10000;

    EXPECT_NEAR(field.StepUntil(enemy->movementSM(), "SWOOP", 200), 180, 2);
    EXPECT_EQ(enemy->targetX, 1200);
    EXPECT_EQ(enemy->targetY, 800);
    const Math::Vector2D dive = VelocityOf(*enemy);
    EXPECT_NEAR(dive.x, 20.0f / std::sqrt(2.0f), 0.01f);
    EXPECT_NEAR(dive.y, -20.0f / std::sqrt(2.0f), 0.01f);

    // Until within 10 of her in x and y: 190 units across at 212 a second.
    EXPECT_NEAR(field.StepUntil(enemy->movementSM(), "ACCEND", 120), 55, 2);
    EXPECT_NEAR(enemy->GetPositionX(), 1200.0f, 10.0f);
    EXPECT_NEAR(enemy->GetPositionY(), 800.0f, 10.0f);
    const Math::Vector2D climb = VelocityOf(*enemy);
    EXPECT_LT(climb.x, 0.0f);
    EXPECT_GT(climb.y, 0.0f);

    EXPECT_NEAR(field.StepUntil(enemy->movementSM(), "IDLE", 120), 55, 3);
    EXPECT_NEAR(enemy->GetPositionX(), Home.x, 6.0f);
    EXPECT_NEAR(enemy->GetPositionY(), Home.y, 6.0f);
    EXPECT_EQ(VelocityOf(*enemy), Math::Vector2D(0.0f, 0.0f));
}

// The archer must be less than 500 across and less than 400 up or down
// from where the enemy hovers.
TEST_F(PlayTestFixture, EnemiesSwoopingEnemiesAttackOnlyWithinTheirWindow)
{
    struct Case
    {
        float dx;
        float dy;
        bool swoops;
    };
    const Case cases[] = {
        {499.0f, 0.0f, true}, {500.0f, 0.0f, false}, {-499.0f, 399.0f, true},
        {0.0f, -400.0f, false}, {0.0f, 400.0f, false},
    };
    for (const char* className : {"flyingenemy0Class", "copyflyingenemyClass"})
    {
        for (const Case& test : cases)
        {
            SCOPED_TRACE(std::string(className) + " at " + std::to_string(test.dx) + ", " + std::to_string(test.dy));
            Field field({Flyer(className)});
            auto* enemy = field.play.Find<Marrowgate::Sprite>("flyingenemy1");
            ASSERT_NE(enemy, nullptr);
            field.Place(field.Archer(), Home.x + test.dx, Home.y + test.dy);
            field.play.Step(200);
            EXPECT_EQ(VelocityOf(*enemy) != Math::Vector2D(0.0f, 0.0f), test.swoops);
        }
    }
}

// It hovers 2 s, dives at her at speed 25 for 2 s, climbs away at (10, 15)
// for 1 s and hovers again.
TEST_F(PlayTestFixture, EnemiesCopyFlyingEnemyDivesForTwoSecondsAndClimbsForOne)
{
    Field field({Flyer("copyflyingenemyClass")});
    auto* enemy = field.play.Find<copyflyingenemyClass>("flyingenemy1");
    ASSERT_NE(enemy, nullptr);
    field.Place(field.Archer(), 1300.0f, 1000.0f);
    field.Archer().invulnerability = 10000;

    EXPECT_NEAR(field.StepUntil(enemy->movementSM(), "SWOOP", 200), 120, 2);
    EXPECT_EQ(VelocityOf(*enemy), Math::Vector2D(25.0f, 0.0f));
    EXPECT_NEAR(field.StepUntil(enemy->movementSM(), "ACCEND", 200), 120, 1);
    EXPECT_NEAR(enemy->GetPositionX(), Home.x + 750.0f, 10.0f);
    EXPECT_EQ(VelocityOf(*enemy), Math::Vector2D(10.0f, 15.0f));
    EXPECT_NEAR(field.StepUntil(enemy->movementSM(), "IDLE", 200), 60, 1);
    EXPECT_EQ(VelocityOf(*enemy), Math::Vector2D(0.0f, 0.0f));
    EXPECT_NEAR(enemy->GetPositionY(), Home.y + 225.0f, 5.0f);
    // Far from the archer now, it keeps hovering.
    field.play.Step(200);
    EXPECT_EQ(StateOf(enemy->movementSM()), "IDLE");
}

// Paused mid-dive it stands still; the pause's end gives back its velocity
// truncated toward zero, and its machine goes on where it was.
TEST_F(PlayTestFixture, EnemiesSwoopingEnemyFreezesWhilePaused)
{
    Field field({Flyer("flyingenemy0Class")});
    auto* enemy = field.play.Find<flyingenemy0Class>("flyingenemy1");
    ASSERT_NE(enemy, nullptr);
    field.Place(field.Archer(), 1300.0f, 700.0f);
    ASSERT_GT(field.StepUntil(enemy->movementSM(), "SWOOP", 200), 0);
    enemy->SetVelocity(Math::Vector2D(12.7f, -19.9f));

    field.TogglePause();
    const Math::Point2D held = enemy->GetPosition();
    const float timeInState = enemy->movementSM().timeInState;
    field.play.Step(60);
    EXPECT_EQ(VelocityOf(*enemy), Math::Vector2D(0.0f, 0.0f));
    EXPECT_EQ(enemy->GetPosition(), held);
    EXPECT_EQ(enemy->movementSM().timeInState, timeInState);
    EXPECT_EQ(StateOf(enemy->movementSM()), "SWOOP");

    field.TogglePause();
    EXPECT_EQ(VelocityOf(*enemy), Math::Vector2D(12.0f, -19.0f));
    EXPECT_EQ(StateOf(enemy->movementSM()), "SWOOP");
}

// Every frame of arrow contact costs a hit point, blinking or not; the
// last one kills: the progress flag of its class, a burst, the sound and
// (all but the ignition enemy) a coin.
TEST_F(PlayTestFixture, EnemiesFlyingEnemiesTakeAHitPerFrameOfArrowAndDie)
{
    struct Case
    {
        const char* className;
        int hitPoints;
        int32_t MyGame::*flag;
        const char* sound;
        std::size_t coins;
    };
    const Case cases[] = {
        {"flyingenemy0Class", 3, nullptr, "enemydestroy", 1},
        {"copyflyingenemyClass", 4, &MyGame::flyingEnemyBDefeated, "enemydestroy", 1},
        {"feclass", 4, &MyGame::flyingEnemyBDefeated, "bossdestroy", 1},
        {"flyingenemy1Class", 4, &MyGame::flyingEnemy1Defeated, "enemydestroy", 0},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.className);
        Field field({Flyer(test.className)});
        auto* enemy = field.play.Find<Marrowgate::Sprite>("flyingenemy1");
        ASSERT_NE(enemy, nullptr);
        ASSERT_TRUE(enemy->GetVisible());

        field.HitWithArrow(*enemy, 1);
        EXPECT_FALSE(enemy->GetVisible());
        field.HitWithArrow(*enemy, test.hitPoints - 2);
        ASSERT_NE(field.play.Find<Marrowgate::Sprite>("flyingenemy1"), nullptr);
        EXPECT_EQ(field.Spawned("explosion").size(), 0u);

        field.HitWithArrow(*enemy, 1);
        EXPECT_EQ(field.play.Find<Marrowgate::Sprite>("flyingenemy1"), nullptr);
        EXPECT_EQ(field.Spawned("explosion").size(), 1u);
        EXPECT_EQ(field.Spawned("gold").size(), test.coins);
        EXPECT_TRUE(field.IsSoundPlaying(test.sound));
        MyGame& game = field.Game();
        for (int32_t MyGame::*flag : {&MyGame::flyingEnemyBDefeated, &MyGame::flyingEnemy1Defeated})
            EXPECT_EQ(game.*flag, flag == test.flag ? 1 : 0);
    }
}

// After a hit the enemy blinks for 30 frames, flipping on the counts 30,
// 27, ..., 3, and ends visible.
TEST_F(PlayTestFixture, EnemiesFlyingEnemyBlinksThirtyFramesAfterAHit)
{
    Field field({Flyer("feclass")});
    auto* enemy = field.play.Find<feclass>("flyingenemy1");
    ASSERT_NE(enemy, nullptr);
    field.HitWithArrow(*enemy, 1);
    std::string seen = enemy->GetVisible() ? "+" : "-";
    for (int i = 0; i < 31; ++i)
    {
        field.play.Step();
        seen += enemy->GetVisible() ? "+" : "-";
    }
    EXPECT_EQ(seen, "---+++---+++---+++---+++---+++++");
    EXPECT_EQ(enemy->hitPoints, 3);
}

// The bobbing enemies shoot a fireball to the left when they start and
// every 2 s after, wherever the archer is; the ignition enemy's fireball
// sound plays only when she is within 1200 across.
TEST_F(PlayTestFixture, EnemiesBobbingEnemiesShootEveryTwoSeconds)
{
    struct Case
    {
        const char* className;
        float archerDx;
        bool sound;
    };
    const Case cases[] = {
        {"feclass", 1200.0f, false},
        {"flyingenemy1Class", 1200.0f, true},
        {"flyingenemy1Class", -1200.0f, true},
        {"flyingenemy1Class", 1201.0f, false},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(std::string(test.className) + " " + std::to_string(test.archerDx));
        auto rows = std::vector<ContentRow>{Flyer(test.className)};
        Field field(rows);
        auto* enemy = field.play.Find<Marrowgate::Sprite>("flyingenemy1");
        ASSERT_NE(enemy, nullptr);
        field.Place(field.Archer(), Home.x + test.archerDx, Home.y - 1000.0f);
        // The first shot came with the first step, before she was placed.
        ASSERT_EQ(field.Spawned("fireball").size(), 1u);
        field.play.Step(119);
        EXPECT_EQ(field.Spawned("fireball").size(), 1u);
        field.play.Step(2);
        const auto shots = field.Spawned("fireball");
        ASSERT_EQ(shots.size(), 2u);
        EXPECT_EQ(field.IsSoundPlaying("fireball"), test.sound);
        for (Marrowgate::GameObject* shot : shots)
            EXPECT_EQ(VelocityOf(*shot), Math::Vector2D(-40.0f, 0.0f));
        // The third shot; the first fireball is gone by then, 2 s after it
        // flew past 150 units from where it was shot.
        field.play.Step(122);
        EXPECT_EQ(field.Spawned("fireball").size(), 2u);
    }
}

// 2 s down at speed 10, 2 s up: it bobs around where it started.
TEST_F(PlayTestFixture, EnemiesBobbingEnemiesBobOnTheSpot)
{
    Field field({Flyer("flyingenemy1Class")});
    auto* enemy = field.play.Find<Marrowgate::Sprite>("flyingenemy1");
    ASSERT_NE(enemy, nullptr);
    field.play.Step();
    EXPECT_EQ(VelocityOf(*enemy), Math::Vector2D(0.0f, -10.0f));
    field.play.Step(119);
    EXPECT_NEAR(enemy->GetPositionY(), Home.y - 300.0f, 5.0f);
    field.play.Step(2);
    EXPECT_EQ(VelocityOf(*enemy), Math::Vector2D(0.0f, 10.0f));
    field.play.Step(120);
    EXPECT_NEAR(enemy->GetPositionY(), Home.y, 5.0f);
    EXPECT_EQ(enemy->GetPositionX(), Home.x);
}

// While paused the bobbing enemies stand still and neither move on nor
// shoot.
TEST_F(PlayTestFixture, EnemiesBobbingEnemiesStopWhilePaused)
{
    Field field({Flyer("feclass")});
    auto* enemy = field.play.Find<feclass>("flyingenemy1");
    ASSERT_NE(enemy, nullptr);
    field.play.Step(30);
    field.TogglePause();
    const Math::Point2D held = enemy->GetPosition();
    field.play.Step(240);
    EXPECT_EQ(enemy->GetPosition(), held);
    EXPECT_EQ(VelocityOf(*enemy), Math::Vector2D(0.0f, 0.0f));
    EXPECT_EQ(field.Spawned("fireball").size(), 1u);
    field.TogglePause();
    EXPECT_EQ(VelocityOf(*enemy), Math::Vector2D(0.0f, -10.0f));
}
