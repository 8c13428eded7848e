// The two bosses in small play fields of their own: waiting for the archer,
// the chase, the shot, the guarded hits, the x limits, deaths and the pause.

#include "test_enemies_support.h"

#include "Brevonia_BossClass.h"
#include "Brevonia_copy1BossClass.h"

#include <gtest/gtest.h>

using namespace EnemiesTest;

namespace
{
    SpriteRow Boss(const char* className, Point position)
    {
        return EnemyRow(className, "boss", position, TestSheet_Boss);
    }
}

// The boss of "level0" waits at x 6950 until the archer enters its arena,
// walks toward her for 4.5 s (held at x 5971), stands 1 s, shoots a
// fireball at her from 50 below its centre and starts over.
TEST_F(PlayTestFixture, EnemiesBossChasesAndShootsAtTheArcherInItsArena)
{
    Field field({Boss("BossClass", {6500.0f, 300.0f})});
    auto* boss = field.play.Find<BossClass>("boss");
    ASSERT_NE(boss, nullptr);
    EXPECT_EQ(boss->GetPositionX(), 6950.0f);
    field.Place(field.Archer(), 5800.0f, 100.0f);
    field.play.Step(60);
    EXPECT_EQ(StateOf(boss->movementSM()), "WAIT");

    field.Place(field.Archer(), 5900.0f, 100.0f);
    EXPECT_EQ(field.StepUntil(boss->movementSM(), "LEFT", 3), 2);
    EXPECT_EQ(boss->archerX, 5900);
    EXPECT_EQ(VelocityOf(*boss), Math::Vector2D(-16.0f, 0.0f));
    EXPECT_FALSE(boss->GetFlipHorizontal());

    EXPECT_NEAR(field.StepUntil(boss->movementSM(), "IDLE", 400), 270, 2);
    EXPECT_EQ(boss->GetPositionX(), 5971.0f);
    EXPECT_EQ(VelocityOf(*boss), Math::Vector2D(0.0f, 0.0f));
    EXPECT_TRUE(field.Spawned("fireball").empty());

    EXPECT_NEAR(field.StepUntil(boss->movementSM(), "SHOOT", 100), 60, 2);
    const auto shots = field.Spawned("fireball");
    ASSERT_EQ(shots.size(), 1u);
    // Shot from (5971, 250); its first frame of flight is over.
    EXPECT_EQ(shots[0]->GetPositionX(), 5971.0f - 7.5f);
    EXPECT_EQ(shots[0]->GetPositionY(), 250.0f);
    EXPECT_EQ(VelocityOf(*shots[0]), Math::Vector2D(-30.0f, 0.0f));
    EXPECT_TRUE(boss->GetFlipHorizontal());
    EXPECT_TRUE(field.IsSoundPlaying("fireball"));

    // The shot takes one step; then "Start" sends it left again.
    field.play.Step(2);
    EXPECT_EQ(StateOf(boss->movementSM()), "LEFT");
}

// Straight above or below the boss she is on neither side and it waits in
// "Start"; to its right it walks right for 1.5 s and shoots right, its
// fireball flipped; she leaving the arena while it walks left sends it back
// to its post.
TEST_F(PlayTestFixture, EnemiesBossTurnsToTheArchersSideAndReturnsWhenSheLeaves)
{
    Field field({Boss("BossClass", {6950.0f, 300.0f})});
    auto* boss = field.play.Find<BossClass>("boss");
    ASSERT_NE(boss, nullptr);
    field.Place(field.Archer(), 6950.7f, 100.0f);
    field.play.Step(30);
    EXPECT_EQ(StateOf(boss->movementSM()), "Start");

    field.Place(field.Archer(), 7010.0f, 100.0f);
    EXPECT_EQ(field.StepUntil(boss->movementSM(), "RIGHT", 2), 1);
    EXPECT_EQ(VelocityOf(*boss), Math::Vector2D(16.0f, 0.0f));
    EXPECT_TRUE(boss->GetFlipHorizontal());
    EXPECT_NEAR(field.StepUntil(boss->movementSM(), "IDLE", 200), 90, 2);
    EXPECT_EQ(boss->GetPositionX(), 7019.0f);
    // x 7010 is left of 7019 by now: the shot goes left.
    ASSERT_GT(field.StepUntil(boss->movementSM(), "SHOOT", 100), 0);
    EXPECT_TRUE(boss->GetFlipHorizontal());
    ASSERT_EQ(field.Spawned("fireball").size(), 1u);
    EXPECT_EQ(VelocityOf(*field.Spawned("fireball")[0]), Math::Vector2D(-30.0f, 0.0f));

    ASSERT_GT(field.StepUntil(boss->movementSM(), "LEFT", 3), 0);
    field.play.Step(100);
    field.Place(field.Archer(), 5799.0f, 451.0f);
    field.play.Step();
    EXPECT_EQ(StateOf(boss->movementSM()), "WAIT");
    EXPECT_NEAR(boss->GetPositionX(), 6950.0f, 4.0f);
}

// The minor boss of the last level, with the archer to its right and more
// than 1200 away: it walks right at 6 for 2 s, shoots right with its
// fireball flipped and without the sound.
TEST_F(PlayTestFixture, EnemiesMinorBossShootsSilentlyAtAFarArcher)
{
    Field field({Boss("copy1BossClass", {3000.0f, 1300.0f})});
    auto* boss = field.play.Find<copy1BossClass>("boss");
    ASSERT_NE(boss, nullptr);
    field.Place(field.Archer(), 1420.0f, 1300.0f);
    field.play.Step(30);
    EXPECT_EQ(StateOf(boss->movementSM()), "WAIT");
    EXPECT_EQ(boss->GetPositionX(), 3000.0f);

    field.Place(field.Archer(), 4500.0f, 1300.0f);
    EXPECT_EQ(field.StepUntil(boss->movementSM(), "RIGHT", 3), 2);
    EXPECT_EQ(VelocityOf(*boss), Math::Vector2D(6.0f, 0.0f));
    EXPECT_NEAR(field.StepUntil(boss->movementSM(), "IDLE", 200), 120, 2);
    EXPECT_NEAR(boss->GetPositionX(), 3180.0f, 2.0f);
    ASSERT_GT(field.StepUntil(boss->movementSM(), "SHOOT", 100), 0);
    const auto shots = field.Spawned("fireball");
    ASSERT_EQ(shots.size(), 1u);
    EXPECT_EQ(VelocityOf(*shots[0]), Math::Vector2D(30.0f, 0.0f));
    EXPECT_TRUE(static_cast<Marrowgate::Sprite*>(shots[0])->GetFlipHorizontal());
    EXPECT_FALSE(boss->GetFlipHorizontal());
    EXPECT_FALSE(field.IsSoundPlaying("fireball"));
}

// A lost run stops the chase in "Stay" until the lives are back.
TEST_F(PlayTestFixture, EnemiesBossStaysWhileTheRunIsLost)
{
    Field field({Boss("BossClass", {6950.0f, 300.0f})});
    auto* boss = field.play.Find<BossClass>("boss");
    ASSERT_NE(boss, nullptr);
    field.Place(field.Archer(), 5900.0f, 100.0f);
    field.play.Step(100);
    ASSERT_EQ(StateOf(boss->movementSM()), "LEFT");
    field.Game().lives = -1;
    field.play.Step();
    EXPECT_EQ(StateOf(boss->movementSM()), "Stay");
    EXPECT_EQ(VelocityOf(*boss), Math::Vector2D(0.0f, 0.0f));
    field.play.Step(60);
    EXPECT_EQ(StateOf(boss->movementSM()), "Stay");
    field.Game().lives = 0;
    field.play.Step(2);
    EXPECT_EQ(StateOf(boss->movementSM()), "LEFT");
}

// An arrow costs a hit point and 30 frames of blinking in which arrows do
// nothing; the tenth hit kills. The boss of "level0" opens the exit and
// leaves a red herb and a chunk of gold; the minor boss only the gold.
TEST_F(PlayTestFixture, EnemiesBossesTakeTenGuardedHitsAndDie)
{
    struct Case
    {
        const char* className;
        int32_t bossDefeated;
        std::size_t redHerbs;
        bool sound;
    };
    const Case cases[] = {
        {"BossClass", 1, 1, true},
        {"copy1BossClass", 0, 0, false},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.className);
        Field field({Boss(test.className, {3000.0f, 300.0f})});
        auto* boss = field.play.Find<Marrowgate::Sprite>("boss");
        ASSERT_NE(boss, nullptr);
        auto hitPoints = [&] {
            if (auto* first = dynamic_cast<BossClass*>(boss))
                return first->hitPoints;
            return dynamic_cast<copy1BossClass*>(boss)->hitPoints;
        };
        // Two frames of contact, then a second arrow 10 frames later: one.
        field.HitWithArrow(*boss, 2);
        field.play.Step(9);
        field.HitWithArrow(*boss, 1);
        EXPECT_EQ(hitPoints(), 9);
        field.play.Step(30);
        field.HitWithArrow(*boss, 1);
        EXPECT_EQ(hitPoints(), 8);

        // Touching the boss hurts the archer.
        field.StepTouching(field.Archer(), *boss);
        field.play.Step();
        EXPECT_EQ(field.Game().hp, 3);

        for (int hit = 0; hit < 7; ++hit)
        {
            field.play.Step(30);
            field.HitWithArrow(*boss, 1);
        }
        EXPECT_EQ(hitPoints(), 1);
        EXPECT_TRUE(field.Spawned("goldchunk").empty());
        field.play.Step(30);
        const Math::Point2D at = boss->GetPosition();
        field.HitWithArrow(*boss, 1);
        EXPECT_EQ(field.play.Find<Marrowgate::Sprite>("boss"), nullptr);
        EXPECT_EQ(field.Game().bossDefeated, test.bossDefeated);
        EXPECT_EQ(field.Spawned("redherb").size(), test.redHerbs);
        const auto chunks = field.Spawned("goldchunk");
        const auto explosions = field.Spawned("explosion");
        ASSERT_EQ(chunks.size(), 1u);
        ASSERT_EQ(explosions.size(), 1u);
        EXPECT_EQ(chunks[0]->GetPosition(), explosions[0]->GetPosition());
        EXPECT_NEAR(chunks[0]->GetPositionX(), at.x, 10.0f);
        EXPECT_NEAR(chunks[0]->GetPositionY(), at.y, 10.0f);
        EXPECT_EQ(field.IsSoundPlaying("bossdestroy"), test.sound);
    }
}

// Each boss is put back inside its x limits in the frame it strays.
TEST_F(PlayTestFixture, EnemiesBossesStayWithinTheirLimits)
{
    struct Case
    {
        const char* className;
        float pushedTo;
        float heldAt;
    };
    const Case cases[] = {
        {"BossClass", 5960.0f, 5971.0f},
        {"BossClass", 5970.0f, 5971.0f},
        {"BossClass", 7020.0f, 7019.0f},
        {"BossClass", 7000.0f, 7000.0f},
        {"copy1BossClass", 6600.0f, 6530.0f},
        {"copy1BossClass", 900.0f, 950.0f},
        {"copy1BossClass", 951.0f, 951.0f},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(std::string(test.className) + " " + std::to_string(test.pushedTo));
        Field field({Boss(test.className, {3000.0f, 300.0f})});
        auto* boss = field.play.Find<Marrowgate::Sprite>("boss");
        ASSERT_NE(boss, nullptr);
        field.Place(*boss, test.pushedTo, 300.0f);
        field.play.Step();
        EXPECT_EQ(boss->GetPositionX(), test.heldAt);
    }
}

// While paused both bosses stand still and their machines wait; once the
// pause ends the walk's time runs on (its velocity, set when the walk
// began, stays stopped).
template <class Boss>
void CheckPause(const char* className, Point bossAt, Point archerAt)
{
    SCOPED_TRACE(className);
    Field field({EnemyRow(className, "boss", bossAt, TestSheet_Boss)});
    auto* boss = field.play.Find<Boss>("boss");
    ASSERT_NE(boss, nullptr);
    field.Place(field.Archer(), archerAt.x, archerAt.y);
    field.play.Step(60);
    ASSERT_EQ(StateOf(boss->movementSM()), "LEFT");
    field.TogglePause();
    const float x = boss->GetPositionX();
    const float timeInState = boss->movementSM().timeInState;
    field.play.Step(600);
    EXPECT_EQ(boss->GetPositionX(), x);
    EXPECT_EQ(VelocityOf(*boss), Math::Vector2D(0.0f, 0.0f));
    EXPECT_EQ(StateOf(boss->movementSM()), "LEFT");
    EXPECT_EQ(boss->movementSM().timeInState, timeInState);
    field.TogglePause();
    EXPECT_GT(boss->movementSM().timeInState, timeInState);
    EXPECT_GT(field.StepUntil(boss->movementSM(), "IDLE", 400), 0);
}

TEST_F(PlayTestFixture, EnemiesBossesStandStillWhilePaused)
{
    CheckPause<BossClass>("BossClass", {6950.0f, 300.0f}, {5900.0f, 100.0f});
    CheckPause<copy1BossClass>("copy1BossClass", {3000.0f, 1300.0f}, {2000.0f, 1500.0f});
}
