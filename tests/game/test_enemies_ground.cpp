// The ground enemies in small play fields of their own: how they patrol,
// what an arrow and a touch do, and how they pause.

#include "test_enemies_support.h"

#include "Brevonia_Enemy1Class.h"
#include "Brevonia_Enemy2Class.h"
#include "Brevonia_Enemy3Class.h"

#include <gtest/gtest.h>

using namespace EnemiesTest;

namespace
{
    struct Turn
    {
        int frame = -1;
        float x = 0.0f;
    };

    // The first two frames at which the enemy's walking direction changes
    // within the given number of frames.
    std::vector<Turn> WatchTurns(Field& field, const Marrowgate::GameObject& enemy, int frames)
    {
        std::vector<Turn> turns;
        float direction = VelocityOf(enemy).x;
        for (int frame = 1; frame <= frames && turns.size() < 2; ++frame)
        {
            field.play.Step();
            const float now = VelocityOf(enemy).x;
            if ((now > 0.0f) != (direction > 0.0f))
                turns.push_back({frame, enemy.GetPositionX()});
            direction = now;
        }
        return turns;
    }
}

// Each class walks from x 1000 at its own speed and turns where its
// machine says; Enemy2Class, left alone, never turns.
TEST_F(PlayTestFixture, EnemiesGroundEnemiesPatrolAroundWhereTheyStart)
{
    struct Case
    {
        const char* className;
        float firstSpeed;   // physics units
        bool firstFlip;
        std::vector<Turn> turns;
    };
    const Case cases[] = {
        // Right for 1.8 s (54 units at 30 a second), then left until past
        // the start after at least 1.8 s.
        {"Enemy1Class", 2.0f, true, {{108, 1054.0f}, {217, 999.5f}}},
        // "Right" walks toward negative x and only turns past x 1070.
        {"Enemy2Class", -7.0f, false, {}},
        // Left until below 940 after at least 1.5 s, then right until past
        // 1000 after at least 1.5 s.
        {"Enemy3Class", -3.0f, false, {{90, 932.5f}, {181, 1000.75f}}},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.className);
        Field field({EnemyRow(test.className, "enemy1", {1000.0f, 300.0f})});
        auto* enemy = field.play.Find<Marrowgate::Sprite>("enemy1");
        ASSERT_NE(enemy, nullptr);
        EXPECT_EQ(VelocityOf(*enemy).x, test.firstSpeed);
        EXPECT_EQ(VelocityOf(*enemy).y, 0.0f);
        EXPECT_EQ(enemy->GetFlipHorizontal(), test.firstFlip);

        const std::vector<Turn> turns = WatchTurns(field, *enemy, 360);
        ASSERT_EQ(turns.size(), test.turns.size());
        for (std::size_t i = 0; i < turns.size(); ++i)
        {
            EXPECT_NEAR(turns[i].frame, test.turns[i].frame, 2) << "turn " << i;
            EXPECT_NEAR(turns[i].x, test.turns[i].x, 2.0f) << "turn " << i;
        }
        EXPECT_EQ(enemy->GetPositionY(), 300.0f);
    }
}

// Pushed past the end of its patrol, Enemy2Class turns toward positive x
// once its 2.1 s are over, facing flipped.
TEST_F(PlayTestFixture, EnemiesEnemy2TurnsOnlyWhenPushedPastItsPatrol)
{
    Field field({EnemyRow("Enemy2Class", "enemy2", {1000.0f, 300.0f})});
    auto* enemy = field.play.Find<Enemy2Class>("enemy2");
    ASSERT_NE(enemy, nullptr);
    field.play.Step(60);
    field.Place(*enemy, 1071.0f, 300.0f);
    field.play.Step();
    EXPECT_EQ(StateOf(enemy->movementSM()), "Right");
    field.play.Step(70);
    field.Place(*enemy, 1071.0f, 300.0f);
    field.play.Step();
    EXPECT_EQ(StateOf(enemy->movementSM()), "Left");
    EXPECT_EQ(VelocityOf(*enemy).x, 7.0f);
    EXPECT_TRUE(enemy->GetFlipHorizontal());
}

// One arrow kills any of the three: a burst and a coin where it stood, the
// sound, and the enemy gone. The archer touching it in the same frame
// still loses a hit point.
TEST_F(PlayTestFixture, EnemiesGroundEnemiesDieAtTheFirstArrow)
{
    for (const char* className : {"Enemy1Class", "Enemy2Class", "Enemy3Class"})
    {
        SCOPED_TRACE(className);
        Field field({EnemyRow(className, "enemy1", {1000.0f, 300.0f})});
        auto* enemy = field.play.Find<Marrowgate::Sprite>("enemy1");
        ASSERT_NE(enemy, nullptr);
        field.Place(field.Archer(), enemy->GetPositionX() - 100.0f, 300.0f);
        field.Archer().SetPosition(enemy->GetPositionX() - 60.0f, 300.0f);
        field.StepTouching(field.Arrow(), *enemy);
        const float x = enemy->GetPositionX();
        const float y = enemy->GetPositionY();
        EXPECT_EQ(field.Game().hp, 4);

        field.play.Step();
        EXPECT_EQ(field.play.Find<Marrowgate::Sprite>("enemy1"), nullptr);
        EXPECT_EQ(field.Game().hp, 3);
        EXPECT_TRUE(field.IsSoundPlaying("enemydestroy"));
        const auto explosions = field.Spawned("explosion");
        const auto coins = field.Spawned("gold");
        ASSERT_EQ(explosions.size(), 1u);
        ASSERT_EQ(coins.size(), 1u);
        EXPECT_EQ(explosions[0]->GetPositionX(), x);
        EXPECT_EQ(explosions[0]->GetPositionY(), y);
        EXPECT_EQ(coins[0]->GetPositionX(), x);
        EXPECT_EQ(coins[0]->GetPositionY(), y);

        field.play.Step(3);
        EXPECT_TRUE(field.Named("enemy1").empty());
        EXPECT_EQ(field.Spawned("gold").size(), 1u);
    }
}

// A touch costs one hit point and 75 frames of invulnerability; touches
// while she is invulnerable cost nothing, the first one after costs one.
TEST_F(PlayTestFixture, EnemiesGroundEnemiesHurtTheArcherOncePerInvulnerability)
{
    Field field({EnemyRow("Enemy1Class", "enemy1", {1000.0f, 300.0f})});
    auto* enemy = field.play.Find<Marrowgate::Sprite>("enemy1");
    ASSERT_NE(enemy, nullptr);
    ArcherClass& archer = field.Archer();
    for (int i = 0; i < 2; ++i)
        field.StepTouching(archer, *enemy);
    EXPECT_EQ(field.Game().hp, 3);
    EXPECT_EQ(archer.invulnerability, 75);

    for (int i = 0; i < 10; ++i)
        field.StepTouching(archer, *enemy);
    EXPECT_EQ(field.Game().hp, 3);

    archer.invulnerability = 0;
    field.StepTouching(archer, *enemy);
    EXPECT_EQ(field.Game().hp, 2);
    EXPECT_EQ(archer.invulnerability, 75);

    // Without an archer the touch does nothing.
    archer.Destroy();
    field.play.Step(2);
    EXPECT_EQ(field.Game().hp, 2);
}

// Escape pauses the game: the enemy stands still and its machine keeps its
// state and time; the second Escape lets it walk on from there.
TEST_F(PlayTestFixture, EnemiesGroundEnemiesStandStillWhilePaused)
{
    Field field({EnemyRow("Enemy1Class", "enemy1", {-311.5f, 596.7f})});
    auto* enemy = field.play.Find<Enemy1Class>("enemy1");
    ASSERT_NE(enemy, nullptr);
    EXPECT_EQ(enemy->startX, -311);
    EXPECT_EQ(enemy->startY, 596);
    EXPECT_EQ(enemy->lives, 2);

    field.play.Step(60);
    field.TogglePause();
    ASSERT_TRUE(field.Game().paused);
    const float x = enemy->GetPositionX();
    const float timeInState = enemy->movementSM().timeInState;
    field.play.Step(120);
    EXPECT_EQ(VelocityOf(*enemy).x, 0.0f);
    EXPECT_EQ(enemy->GetPositionX(), x);
    EXPECT_EQ(enemy->movementSM().timeInState, timeInState);
    EXPECT_EQ(StateOf(enemy->movementSM()), "Right");

    field.TogglePause();
    ASSERT_FALSE(field.Game().paused);
    EXPECT_EQ(VelocityOf(*enemy).x, 2.0f);
    // The rest of its 1.8 s to the right, then it turns.
    field.play.Step(44);
    EXPECT_EQ(StateOf(enemy->movementSM()), "Right");
    field.play.Step(4);
    EXPECT_EQ(StateOf(enemy->movementSM()), "Left");
}

// Enemy3Class's second machine brings back a copy of "enemy" at its start
// when it has no lives left: the copy starts from its class's defaults, not
// from the template's values. Without the template nothing comes.
TEST_F(PlayTestFixture, EnemiesEnemy3RespawnsACopyOfTheEnemyTemplateWhenOutOfLives)
{
    Field field({EnemyRow("Enemy3Class", "enemy3", {1000.0f, 300.0f})});
    auto* enemy = field.play.Find<Enemy3Class>("enemy3");
    ASSERT_NE(enemy, nullptr);
    field.play.Step(30);
    EXPECT_EQ(StateOf(enemy->respawnSM()), "Alive");

    enemy->lives = 0;
    field.play.Step();
    EXPECT_EQ(StateOf(enemy->respawnSM()), "Respawn");
    field.play.Step();
    EXPECT_TRUE(field.Named("enemy").empty());

    Field withTemplate({EnemyRow("Enemy3Class", "enemy3", {1000.0f, 300.0f}),
                        EnemyRow("Enemy1Class", "enemy", {2000.0f, 300.0f})});
    auto* respawner = withTemplate.play.Find<Enemy3Class>("enemy3");
    auto* model = withTemplate.play.Find<Enemy1Class>("enemy");
    ASSERT_NE(respawner, nullptr);
    ASSERT_NE(model, nullptr);
    model->lives = 0;
    model->startX = 123;
    respawner->lives = 0;
    withTemplate.play.Step(2);
    const auto copies = withTemplate.Named("enemy");
    ASSERT_EQ(copies.size(), 2u);
    auto* copy = dynamic_cast<Enemy1Class*>(copies[0] == model ? copies[1] : copies[0]);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->lives, 2);
    EXPECT_EQ(copy->startX, 1000);
    EXPECT_EQ(copy->startY, 300);
    EXPECT_EQ(StateOf(respawner->respawnSM()), "Respawn");
    respawner->lives = 2;
    withTemplate.play.Step();
    EXPECT_EQ(StateOf(respawner->respawnSM()), "Alive");
}
