// The two halves of the final boss in a play field of their own that plays
// by the last level's contact rules: parked until the archer is back, the
// circuits, the aura spheres, the reset, the hits and the deaths.

#include "test_enemies_support.h"

#include "Brevonia_FinalBossLeftClass.h"
#include "Brevonia_FinalBossRightClass.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <initializer_list>

using namespace EnemiesTest;

namespace
{
    constexpr Point LeftHome{2546.0f, 2567.0f};
    constexpr Point RightHome{3648.0f, 2567.0f};
    // Back in the arena, far from both circuits.
    constexpr Point ArcherBack{0.0f, 4000.0f};

    struct Arena : Field
    {
        Arena()
            : Field(
                  {
                      EnemyRow("FinalBossLeftClass", "leftboss", LeftHome, TestSheet_LeftBoss),
                      EnemyRow("FinalBossRightClass", "rightboss", RightHome, TestSheet_RightBoss),
                      SpriteRow{.className = "LeftsawClass", .name = "leftsaw", .animations = {&TestSheet_Saw},
                                .position = {2658.0f, 2569.0f}},
                      SpriteRow{.className = "RightsawClass", .name = "rightsaw", .animations = {&TestSheet_Saw},
                                .position = {3536.0f, 2567.0f}},
                  },
                  MyGame::Level_LastLevel)
        {
        }

        FinalBossLeftClass* Left() { return play.Find<FinalBossLeftClass>("leftboss"); }
        FinalBossRightClass* Right() { return play.Find<FinalBossRightClass>("rightboss"); }
        Marrowgate::Sprite* Saw(const char* name) { return play.Find<Marrowgate::Sprite>(name); }

        // Both parked at least 2 s, then the archer comes back.
        void Wake()
        {
            play.Step(125);
            Place(Archer(), ArcherBack.x, ArcherBack.y);
            play.Step();
        }
    };

    Math::Vector2D Toward(Point from, Point to, float speed)
    {
        const float dx = to.x - from.x;
        const float dy = to.y - from.y;
        const float length = std::sqrt(dx * dx + dy * dy);
        return {dx / length * speed, dy / length * speed};
    }
}

// Both halves start hidden and still with their saws, the saw sound
// running; when the archer is back they show themselves, fly off and throw
// an aura sphere at her at once and every 2 s.
TEST_F(PlayTestFixture, EnemiesFinalBossWakesWhenTheArcherIsBack)
{
    Arena arena;
    FinalBossLeftClass* left = arena.Left();
    FinalBossRightClass* right = arena.Right();
    ASSERT_NE(left, nullptr);
    ASSERT_NE(right, nullptr);
    arena.play.Step(180);
    for (Marrowgate::Sprite* hidden : {static_cast<Marrowgate::Sprite*>(left), static_cast<Marrowgate::Sprite*>(right),
                                        arena.Saw("leftsaw"), arena.Saw("rightsaw")})
        EXPECT_FALSE(hidden->GetVisible());
    EXPECT_TRUE(arena.IsSoundPlaying("saw"));
    EXPECT_EQ(left->GetPosition(), Math::Point2D(LeftHome.x, LeftHome.y));
    EXPECT_EQ(left->hitPoints, 8);
    EXPECT_TRUE(arena.Spawned("aurasphere").empty());

    arena.Place(arena.Archer(), ArcherBack.x, ArcherBack.y);
    arena.play.Step();
    EXPECT_EQ(StateOf(left->movementSM()), "Right");
    EXPECT_EQ(StateOf(right->movementSM()), "Left");
    EXPECT_EQ(VelocityOf(*left), Math::Vector2D(40.0f, 0.0f));
    EXPECT_EQ(VelocityOf(*right), Math::Vector2D(-25.0f, 0.0f));
    for (Marrowgate::Sprite* shown : {static_cast<Marrowgate::Sprite*>(left), static_cast<Marrowgate::Sprite*>(right),
                                       arena.Saw("leftsaw"), arena.Saw("rightsaw")})
        EXPECT_TRUE(shown->GetVisible());

    const auto spheres = arena.Spawned("aurasphere");
    ASSERT_EQ(spheres.size(), 2u);
    const Math::Vector2D fromLeft = Toward(LeftHome, ArcherBack, 30.0f);
    const Math::Vector2D fromRight = Toward(RightHome, ArcherBack, 10.0f);
    for (Marrowgate::GameObject* sphere : spheres)
    {
        const Math::Vector2D velocity = VelocityOf(*sphere);
        const Math::Vector2D& expected = velocity.GetLength() > 20.0f ? fromLeft : fromRight;
        EXPECT_NEAR(velocity.x, expected.x, 0.01f);
        EXPECT_NEAR(velocity.y, expected.y, 0.01f);
    }
    EXPECT_EQ(left->targetX, 0);
    EXPECT_EQ(left->targetY, 4000);

    arena.play.Step(118);
    EXPECT_EQ(arena.Spawned("aurasphere").size(), 2u);
    arena.play.Step(4);
    EXPECT_EQ(arena.Spawned("aurasphere").size(), 4u);
}

// The right half wakes at the first step she is back; the left one stays
// parked for at least 2 s.
TEST_F(PlayTestFixture, EnemiesFinalBossLeftHalfWaitsTwoSecondsParked)
{
    Arena arena;
    arena.Place(arena.Archer(), ArcherBack.x, ArcherBack.y);
    arena.play.Step();
    EXPECT_EQ(StateOf(arena.Right()->movementSM()), "Left");
    EXPECT_TRUE(arena.Right()->GetVisible());
    EXPECT_EQ(StateOf(arena.Left()->movementSM()), "S8");
    EXPECT_FALSE(arena.Left()->GetVisible());
    EXPECT_NEAR(arena.StepUntil(arena.Left()->movementSM(), "Right", 200), 118, 2);
}

// The arena's line: she is back at x 3100 or less and y 2030 or more, the
// line itself included. A unit outside it, both halves stay parked.
TEST_F(PlayTestFixture, EnemiesFinalBossWakesOnlyOnTheArenasSideOfItsLine)
{
    struct Row
    {
        Point archer;
        bool wakes;
    };
    const Row rows[] = {
        {{3100.0f, 2030.0f}, true},
        {{3101.0f, 2030.0f}, false},
        {{3100.0f, 2029.0f}, false},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(std::to_string(row.archer.x) + ", " + std::to_string(row.archer.y));
        Arena arena;
        // Both parked long enough to leave at once.
        arena.play.Step(125);
        arena.Place(arena.Archer(), row.archer.x, row.archer.y);
        arena.play.Step();
        FinalBossLeftClass* left = arena.Left();
        FinalBossRightClass* right = arena.Right();
        EXPECT_EQ(StateOf(left->movementSM()), row.wakes ? "Right" : "S8");
        EXPECT_EQ(StateOf(right->movementSM()), row.wakes ? "Left" : "S8");
        EXPECT_EQ(StateOf(left->shootingSM()), row.wakes ? "flameball" : "S2");
        EXPECT_EQ(left->GetVisible(), row.wakes);
        EXPECT_EQ(right->GetVisible(), row.wakes);
        EXPECT_EQ(arena.Spawned("aurasphere").size(), row.wakes ? 2u : 0u);
    }
}

struct Leg
{
    const char* state;
    Point corner;   // where the leg before it ended
};

// Steps through the legs, checking where each began (within one frame of
// flight at the leg's speed).
template <class Half>
void FlyLegs(Arena& arena, Half& half, std::initializer_list<Leg> legs, float tolerance = 12.0f)
{
    for (const Leg& leg : legs)
    {
        SCOPED_TRACE(leg.state);
        ASSERT_GT(arena.StepUntil(half.movementSM(), leg.state, 300), 0);
        EXPECT_NEAR(half.GetPositionX(), leg.corner.x, tolerance);
        EXPECT_NEAR(half.GetPositionY(), leg.corner.y, tolerance);
    }
}

// A strong left half flies its slow circuit, right, down, left and up, 1000
// by 600 from its start; at 3 hit points it takes the fast circuit at its
// next corner and keeps to it.
TEST_F(PlayTestFixture, EnemiesFinalBossLeftHalfFliesItsCircuit)
{
    Arena arena;
    arena.Wake();
    FinalBossLeftClass* left = arena.Left();
    FlyLegs(arena, *left,
            {{"Down", {3546.0f, 2567.0f}},
             {"Left", {3546.0f, 1967.0f}},
             {"Up", {2546.0f, 1967.0f}},
             {"Right", {2546.0f, 2567.0f}}});

    // Five frames of arrow contact leave it 3 hit points.
    arena.HitWithArrow(*left, 5);
    EXPECT_EQ(left->hitPoints, 3);
    FlyLegs(arena, *left,
            {{"BDown", {3546.0f, 2567.0f}},
             {"BLeft", {3546.0f, 1967.0f}},
             {"BUp", {2546.0f, 1967.0f}},
             {"BRight", {2546.0f, 2567.0f}},
             {"BDown", {3546.0f, 2567.0f}}},
            20.0f);
    EXPECT_EQ(VelocityOf(*left), Math::Vector2D(0.0f, -70.0f));
}

// The right half's mirrored circuit: left, down, right and up.
TEST_F(PlayTestFixture, EnemiesFinalBossRightHalfFliesItsCircuit)
{
    Arena arena;
    arena.Wake();
    FinalBossRightClass* right = arena.Right();
    FlyLegs(arena, *right,
            {{"Dow", {2648.0f, 2567.0f}},
             {"Right", {2648.0f, 1967.0f}},
             {"Up", {3648.0f, 1967.0f}},
             {"Left", {3648.0f, 2567.0f}}});
    arena.HitWithArrow(*right, 5);
    FlyLegs(arena, *right, {{"Bdo", {2648.0f, 2567.0f}}, {"Bright", {2648.0f, 1967.0f}}});
}

// The strength line: a half with 4 hit points is strong and takes the next
// leg of its slow circuit at the corner; with 3 it is weak and turns onto the
// fast circuit there.
TEST_F(PlayTestFixture, EnemiesFinalBossTakesTheFastCircuitFromThreeHitPoints)
{
    struct Row
    {
        bool leftHalf;
        int32_t hitPoints;
        const char* nextLeg;
        Math::Vector2D velocity;
    };
    const Row rows[] = {
        {true, 4, "Down", {0.0f, -35.0f}},
        {true, 3, "BDown", {0.0f, -70.0f}},
        {false, 4, "Dow", {0.0f, -17.5f}},
        {false, 3, "Bdo", {0.0f, -35.0f}},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(std::string(row.leftHalf ? "left" : "right") + " half, " + std::to_string(row.hitPoints) +
                     " hit points");
        Arena arena;
        arena.Wake();
        auto turnAtTheCorner = [&](auto& half, const char* firstLeg) {
            arena.HitWithArrow(half, 8 - row.hitPoints);
            ASSERT_EQ(half.hitPoints, row.hitPoints);
            ASSERT_EQ(StateOf(half.movementSM()), firstLeg);
            for (int frame = 0; frame < 300 && StateOf(half.movementSM()) == firstLeg; ++frame)
                arena.play.Step();
            EXPECT_EQ(StateOf(half.movementSM()), row.nextLeg);
            EXPECT_EQ(VelocityOf(half), row.velocity);
        };
        if (row.leftHalf)
            turnAtTheCorner(*arena.Left(), "Right");
        else
            turnAtTheCorner(*arena.Right(), "Left");
    }
}

// Both halves go back to their parking points, hidden and healed, while
// the archer is at x 5700 or more and y 2100 or more.
TEST_F(PlayTestFixture, EnemiesFinalBossResetsWhereTheArcherRespawns)
{
    struct Case
    {
        Point archer;
        bool resets;
    };
    const Case cases[] = {
        {{5700.0f, 2100.0f}, true},
        {{7000.0f, 3000.0f}, true},
        {{5699.0f, 2100.0f}, false},
        {{5700.0f, 2099.0f}, false},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(std::to_string(test.archer.x) + ", " + std::to_string(test.archer.y));
        Arena arena;
        arena.Wake();
        arena.play.Step(60);
        arena.HitWithArrow(*arena.Left(), 2);
        ASSERT_EQ(arena.Left()->hitPoints, 6);

        arena.Place(arena.Archer(), test.archer.x, test.archer.y);
        arena.play.Step(30);
        FinalBossLeftClass* left = arena.Left();
        FinalBossRightClass* right = arena.Right();
        if (!test.resets)
        {
            EXPECT_TRUE(left->GetVisible());
            EXPECT_NE(left->GetPosition(), Math::Point2D(LeftHome.x, LeftHome.y));
            EXPECT_EQ(left->hitPoints, 6);
            continue;
        }
        EXPECT_EQ(left->GetPosition(), Math::Point2D(LeftHome.x, LeftHome.y));
        EXPECT_EQ(right->GetPosition(), Math::Point2D(RightHome.x, RightHome.y));
        EXPECT_EQ(VelocityOf(*left), Math::Vector2D(0.0f, 0.0f));
        EXPECT_EQ(StateOf(left->movementSM()), "S8");
        EXPECT_EQ(StateOf(right->movementSM()), "S8");
        EXPECT_EQ(StateOf(left->shootingSM()), "S2");
        EXPECT_EQ(StateOf(right->shootingSM()), "S2");
        EXPECT_FALSE(left->GetVisible());
        EXPECT_FALSE(right->GetVisible());
        EXPECT_FALSE(arena.Saw("leftsaw")->GetVisible());
        EXPECT_EQ(left->hitPoints, 8);

        // Back in the arena they start over, once the forced step is done.
        arena.Place(arena.Archer(), ArcherBack.x, ArcherBack.y);
        arena.play.Step(2);
        EXPECT_EQ(StateOf(right->movementSM()), "Left");
        EXPECT_TRUE(right->GetVisible());
    }
}

// Every frame of arrow contact costs a half a hit point: eight kill it,
// with its saw; each death counts once. A parked half cannot be hurt, and
// touching a half hurts the archer.
TEST_F(PlayTestFixture, EnemiesFinalBossHalvesDieWithTheirSaws)
{
    Arena arena;
    arena.play.Step(10);
    arena.HitWithArrow(*arena.Left(), 10);
    EXPECT_EQ(arena.Left()->hitPoints, 8);

    arena.Wake();
    arena.StepTouching(arena.Archer(), *arena.Right());
    arena.play.Step();
    EXPECT_EQ(arena.Game().hp, 3);

    arena.HitWithArrow(*arena.Left(), 7);
    ASSERT_NE(arena.Left(), nullptr);
    EXPECT_EQ(arena.Left()->hitPoints, 1);
    EXPECT_EQ(arena.Game().finalBossKills, 0);
    arena.HitWithArrow(*arena.Left(), 1);
    EXPECT_EQ(arena.Left(), nullptr);
    EXPECT_EQ(arena.Saw("leftsaw"), nullptr);
    EXPECT_EQ(arena.Game().finalBossKills, 1);
    EXPECT_EQ(arena.Spawned("explosion").size(), 1u);
    EXPECT_TRUE(arena.IsSoundPlaying("bossdestroy"));
    arena.play.Step(30);
    EXPECT_EQ(arena.Game().finalBossKills, 1);
    ASSERT_NE(arena.Right(), nullptr);
    EXPECT_TRUE(arena.Right()->GetVisible());
    EXPECT_NE(StateOf(arena.Right()->movementSM()), "S8");

    arena.HitWithArrow(*arena.Right(), 8);
    EXPECT_EQ(arena.Right(), nullptr);
    EXPECT_EQ(arena.Saw("rightsaw"), nullptr);
    EXPECT_EQ(arena.Game().finalBossKills, 2);
}

// While paused both halves hang still and throw nothing; afterwards they
// fly on.
TEST_F(PlayTestFixture, EnemiesFinalBossHangsStillWhilePaused)
{
    Arena arena;
    arena.Wake();
    arena.play.Step(30);
    arena.TogglePause();
    const Math::Point2D left = arena.Left()->GetPosition();
    const Math::Point2D right = arena.Right()->GetPosition();
    const std::size_t spheres = arena.Spawned("aurasphere").size();
    arena.play.Step(180);
    EXPECT_EQ(arena.Left()->GetPosition(), left);
    EXPECT_EQ(arena.Right()->GetPosition(), right);
    EXPECT_EQ(VelocityOf(*arena.Left()), Math::Vector2D(0.0f, 0.0f));
    EXPECT_EQ(arena.Spawned("aurasphere").size(), spheres);
    arena.TogglePause();
    EXPECT_EQ(VelocityOf(*arena.Left()), Math::Vector2D(40.0f, 0.0f));
    EXPECT_EQ(VelocityOf(*arena.Right()), Math::Vector2D(-25.0f, 0.0f));
}
