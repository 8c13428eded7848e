// The ends of the three playable levels. Their walls and deadly ground are
// static segments, solid on one side only (the left of their direction):
// from every place where the archer stands each of them must show her its
// solid side. And played by keys alone, a walk to the left or to the right
// from the start or from a checkpoint ends at a wall that holds her or with
// a life lost, and so does a climb up either end wall by jumps against it:
// she never leaves a level alive.

#include "PlayTest.h"
#include "StaticCollisionFile.h"

#include "Brevonia_ArcherClass.h"
#include "Brevonia_BossClass.h"
#include "Brevonia_FirstLevelClass.h"
#include "Brevonia_Input.h"
#include "Brevonia_LastlevelClass.h"
#include "Brevonia_SecondLevelClass.h"
#include "Marrowgate_Level.h"
#include "Marrowgate_Viewport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

namespace
{
    namespace Keys = Brevonia::Keys;
    using PlayTest::StaticSegment;

    // Her circle's centre stands 27 above her feet.
    constexpr float CentreAboveFeet = 27.0f;
    constexpr uint32_t DeadlyGround = 25;

    // A playable level's field: its end walls, its deadly ground and its
    // top, above which nothing of the level reaches: the ceiling between end
    // walls that she climbs (user id 0, her footing), or the final level's
    // highest shape, the top of its painted wall. The level index is also
    // the number in its static collision file's name.
    struct EndField
    {
        const char* name;
        uint32_t level;
        float leftWall;
        float rightWall;
        float deadlyGround;
        float top;
    };

    const EndField fields[] = {
        {"firstlevel", MyGame::Level_firstlevel, 1.0f, 10348.0f, -150.0f, 2164.0f},
        {"level0", MyGame::Level_level0, 0.0f, 7097.0f, -120.0f, 2584.0f},
        {"LastLevel", MyGame::Level_LastLevel, -1.0f, 6875.0f, -40.0f, 3893.0f},
    };

    const EndField& FieldOf(uint32_t level)
    {
        for (const EndField& field : fields)
        {
            if (field.level == level)
                return field;
        }
        return fields[0];
    }

    // The side a segment is solid on: the left normal of its direction.
    Math::Vector2D Face(const StaticSegment& s)
    {
        return Math::Vector2D(-(s.y2 - s.y1), s.x2 - s.x1);
    }

    std::string Describe(const StaticSegment& s)
    {
        return std::to_string(s.x1) + "," + std::to_string(s.y1) + " -> " + std::to_string(s.x2) + "," +
               std::to_string(s.y2) + " id " + std::to_string(s.id);
    }

    // Floors: solid on top, not deadly, inside the field.
    bool IsFloor(const StaticSegment& s, const EndField& field)
    {
        const Math::Vector2D face = Face(s);
        return s.id != DeadlyGround && face.y > std::fabs(face.x) && s.x1 > field.leftWall &&
               s.x2 < field.rightWall;
    }

    // The first segment that a level ray from p to the side (-1 left, 1
    // right) crosses, if any.
    std::optional<StaticSegment> FirstCrossed(const std::vector<StaticSegment>& segments, Math::Point2D p,
                                              float side)
    {
        std::optional<StaticSegment> first;
        float nearest = 0.0f;
        for (const StaticSegment& s : segments)
        {
            if (s.y1 == s.y2 || p.y < std::fmin(s.y1, s.y2) || p.y > std::fmax(s.y1, s.y2))
                continue;
            const float x = s.x1 + (s.x2 - s.x1) * (p.y - s.y1) / (s.y2 - s.y1);
            const float distance = (x - p.x) * side;
            if (distance > 0.0f && (!first || distance < nearest))
            {
                first = s;
                nearest = distance;
            }
        }
        return first;
    }
}

// ------------------------------------------------------------ the geometry

// Looking left and right from anywhere she stands, the first segment seen
// is solid towards her: a wall drawn the wrong way round lets her through.
TEST(LevelEnds, FromWhereSheStandsEveryWallShowsItsSolidSide)
{
    for (const EndField& field : fields)
    {
        SCOPED_TRACE(field.name);
        const std::vector<StaticSegment> segments = PlayTest::ReadStaticSegments(field.level, 1);
        ASSERT_FALSE(segments.empty());
        for (const StaticSegment& floor : segments)
        {
            if (!IsFloor(floor, field))
                continue;
            for (float x : {floor.x1 + 1.0f, (floor.x1 + floor.x2) / 2.0f, floor.x2 - 1.0f})
            {
                const float y = floor.y1 + (floor.y2 - floor.y1) * (x - floor.x1) / (floor.x2 - floor.x1);
                const Math::Point2D standing(x, y + CentreAboveFeet);
                for (float side : {-1.0f, 1.0f})
                {
                    const std::optional<StaticSegment> wall = FirstCrossed(segments, standing, side);
                    if (wall)
                    {
                        EXPECT_LT(Face(*wall).x * side, 0.0f)
                            << "seen from (" << standing.x << ", " << standing.y << "): " << Describe(*wall);
                    }
                }
            }
        }
    }
}

// Both end walls face into the field, and deadly ground is solid on top.
TEST(LevelEnds, EndWallsFaceInwardAndDeadlyGroundUpward)
{
    for (const EndField& field : fields)
    {
        SCOPED_TRACE(field.name);
        int walls = 0;
        for (const StaticSegment& s : PlayTest::ReadStaticSegments(field.level, 1))
        {
            const Math::Vector2D face = Face(s);
            if (s.x1 == s.x2 && (s.x1 == field.leftWall || s.x1 == field.rightWall))
            {
                ++walls;
                const float inward = s.x1 == field.leftWall ? 1.0f : -1.0f;
                EXPECT_GT(face.x * inward, 0.0f) << Describe(s);
            }
            if (s.id == DeadlyGround)
            {
                EXPECT_EQ(s.y1, field.deadlyGround) << Describe(s);
                EXPECT_GT(face.y, 0.0f) << Describe(s);
            }
        }
        EXPECT_GE(walls, 2);
    }
}

// End walls of user id 0 are ground to her: pressed against one, she lands
// at every touch and jumps again, and so climbs it. A ceiling joins them,
// facing down, inside the layer's collision grid: a shape wholly outside the
// grid is entered in no cell and holds nothing.
TEST(LevelEnds, WallsSheClimbsMeetACeilingInsideTheCollisionGrid)
{
    for (const EndField& field : fields)
    {
        SCOPED_TRACE(field.name);
        const std::vector<StaticSegment> segments = PlayTest::ReadStaticSegments(field.level, 1);
        std::vector<StaticSegment> climbable;
        std::optional<StaticSegment> ceiling;
        for (const StaticSegment& s : segments)
        {
            if (s.x1 == s.x2 && (s.x1 == field.leftWall || s.x1 == field.rightWall) && s.id == 0)
                climbable.push_back(s);
            if (s.y1 == s.y2 && s.x1 == field.rightWall && s.x2 == field.leftWall)
                ceiling = s;
        }
        if (climbable.empty())
            continue;
        ASSERT_TRUE(ceiling);
        EXPECT_EQ(ceiling->y1, field.top);
        for (const StaticSegment& wall : climbable)
            EXPECT_GE(std::fmax(wall.y1, wall.y2), ceiling->y1) << Describe(wall);
        EXPECT_NE(ceiling->id, 0u) << "a ceiling of user id 0 is ground to her";
        const MyLevelFactory::Grid& grid = MyLevelFactory::GetLevelShape(field.level).layer1Grid;
        EXPECT_LT(ceiling->y1, grid.y + static_cast<float>(grid.height));
    }
}

// ------------------------------------------------------------- the walks

namespace
{
    enum class Start
    {
        LevelStart,
        Checkpoint1,
        Checkpoint2,
    };

    // Where a walk may end held: beside a wall, or on a row of travelators
    // whose belts push against her as hard as she walks.
    struct Span
    {
        float from;
        float to;

        bool Holds(float x) const { return x >= from && x <= to; }
    };

    // A walk by one key from a start. It ends held in heldIn, or, without
    // heldIn, with a life lost.
    struct Walk
    {
        const char* name;
        uint32_t level;
        Start start;
        int key;
        std::optional<Span> heldIn;
    };

    void PrintTo(const Walk& walk, std::ostream* out)
    {
        *out << walk.name;
    }

    // The level's progress as the touch of its checkpoint records it.
    void MarkCheckpoint(Marrowgate::Level* level, Start start)
    {
        if (auto* first = dynamic_cast<FirstLevelClass*>(level))
            first->checkpointReached = true;
        if (auto* second = dynamic_cast<SecondLevelClass*>(level))
        {
            second->checkpoint1Reached = true;
            second->checkpoint2Reached = start == Start::Checkpoint2;
        }
        if (auto* last = dynamic_cast<LastlevelClass*>(level))
            last->checkpointReached = true;
    }

    // Starts the level as the game does; for a checkpoint, records it as
    // reached and lets her lose a life, which puts her back there, then
    // waits out the death view (2 s).
    void Begin(PlayTest::Session& play, Start start)
    {
        play.Step();
        // The walk is judged by where she is, not by pictures: a view of a
        // few pixels spares the software renderer most of its work.
        play.Level()->GetViewport(0)->Set(0, 0, 8, 6);
        if (start == Start::LevelStart)
            return;
        MarkCheckpoint(play.Level(), start);
        play.Game().hp = 0;
        play.Step(125);
    }

    // She walks at about 5 units a frame: the longest walk (5,400 units)
    // takes some 1,100 frames.
    constexpr int MostFrames = 2400;
    // Held: no further than a few units (an enemy's knock) from where she
    // stood 2.5 s before, the key still down; longer than the 2 s for which
    // the final level's arena wall stops her as it closes.
    constexpr int HeldFrames = 150;
    constexpr float HeldWithin = 10.0f;

    class LevelEndWalk : public PlayTest::Fixture, public ::testing::WithParamInterface<Walk>
    {
    };
}

TEST_P(LevelEndWalk, EndsHeldOrWithALifeLost)
{
    const Walk& walk = GetParam();
    const EndField& field = FieldOf(walk.level);
    PlayTest::Session play(walk.level);
    Begin(play, walk.start);
    auto* archer = play.Find<ArcherClass>("archer");
    ASSERT_NE(archer, nullptr);
    MyGame& game = play.Game();
    const int32_t lives = game.lives;

    play.HoldKey(walk.key);
    float heldX = archer->GetPositionX();
    int held = 0;
    bool lifeLost = false;
    bool reached = false;
    for (int frame = 0; frame < MostFrames && held < HeldFrames; ++frame)
    {
        play.Step();
        if (game.lives != lives)
        {
            lifeLost = true;
            break;
        }
        const float x = archer->GetPositionX();
        const float y = archer->GetPositionY();
        ASSERT_TRUE(x > field.leftWall && x < field.rightWall && y > field.deadlyGround)
            << "left the level alive at (" << x << ", " << y << ") after " << frame << " frames";
        reached = reached || (walk.heldIn && walk.heldIn->Holds(x));
        if (std::fabs(x - heldX) > HeldWithin)
        {
            heldX = x;
            held = 0;
        }
        else
        {
            ++held;
        }
    }
    if (walk.heldIn)
    {
        // Held there; or killed there by what she meets, which is as good.
        EXPECT_TRUE(reached) << "ended at (" << archer->GetPositionX() << ", " << archer->GetPositionY() << ")";
        EXPECT_TRUE(lifeLost || held == HeldFrames) << "still walking at x " << archer->GetPositionX();
    }
    else
    {
        EXPECT_TRUE(lifeLost) << "held at (" << archer->GetPositionX() << ", " << archer->GetPositionY() << ")";
    }
}

// Her circle (radius 22, 4 behind her position) holds her 18 to 26 from a
// wall. The walls the walks end at: both ends of firstlevel, the left end of
// level0, the final level's painted wall (the arena's left end) and the
// right wall of the band below its upper floor, into which she falls through
// the lift's opening. At the final level's start and on level0's boss floor
// the travelators' belts hold her.
INSTANTIATE_TEST_SUITE_P(
    Levels, LevelEndWalk,
    ::testing::Values(
        Walk{"firstlevel_start_left", MyGame::Level_firstlevel, Start::LevelStart, Keys::A, Span{1, 30}},
        Walk{"firstlevel_start_right", MyGame::Level_firstlevel, Start::LevelStart, Keys::D, {}},
        Walk{"firstlevel_checkpoint_left", MyGame::Level_firstlevel, Start::Checkpoint1, Keys::A, {}},
        Walk{"firstlevel_checkpoint_right", MyGame::Level_firstlevel, Start::Checkpoint1, Keys::D,
             Span{10318, 10348}},
        Walk{"level0_start_left", MyGame::Level_level0, Start::LevelStart, Keys::A, Span{0, 30}},
        Walk{"level0_start_right", MyGame::Level_level0, Start::LevelStart, Keys::D, {}},
        Walk{"level0_checkpoint1_left", MyGame::Level_level0, Start::Checkpoint1, Keys::A, {}},
        Walk{"level0_checkpoint1_right", MyGame::Level_level0, Start::Checkpoint1, Keys::D, {}},
        Walk{"level0_checkpoint2_left", MyGame::Level_level0, Start::Checkpoint2, Keys::A, {}},
        Walk{"level0_checkpoint2_right", MyGame::Level_level0, Start::Checkpoint2, Keys::D, Span{5937, 6736}},
        Walk{"LastLevel_start_left", MyGame::Level_LastLevel, Start::LevelStart, Keys::A, Span{39, 150}},
        Walk{"LastLevel_start_right", MyGame::Level_LastLevel, Start::LevelStart, Keys::D, {}},
        Walk{"LastLevel_checkpoint_left", MyGame::Level_LastLevel, Start::Checkpoint1, Keys::A, Span{2437, 2467}},
        Walk{"LastLevel_checkpoint_right", MyGame::Level_LastLevel, Start::Checkpoint1, Keys::D, Span{6520, 6550}}),
    [](const ::testing::TestParamInfo<Walk>& info) { return std::string(info.param.name); });

// ------------------------------------------------------------- the climbs

namespace
{
    // Her circle (radius 22) reaches 49 below her position: its centre lies
    // 27 below it.
    constexpr float CentreBelowPosition = 27.0f;

    bool Inside(const EndField& field, float x, float y)
    {
        return x > field.leftWall && x < field.rightWall && y > field.deadlyGround &&
               y - CentreBelowPosition < field.top;
    }

    // A try to scale an end wall: the key towards it held and W tapped every
    // 13 frames (0.22 s), from the level's start or from a place at the
    // wall's foot.
    struct Climb
    {
        const char* name;
        uint32_t level;
        int key;
        std::optional<Math::Point2D> foot;
    };

    void PrintTo(const Climb& climb, std::ostream* out)
    {
        *out << climb.name;
    }

    constexpr int TapEvery = 13;
    // Twice what the climb to level0's ceiling, the highest (2,500 units),
    // takes.
    constexpr int Taps = 36;
    // Long enough to fall from there.
    constexpr int SettleFrames = 240;

    class LevelEndClimb : public PlayTest::Fixture, public ::testing::WithParamInterface<Climb>
    {
    };
}

TEST_P(LevelEndClimb, StaysInTheLevelOrLosesALifeAndPlaysOn)
{
    const Climb& climb = GetParam();
    const EndField& field = FieldOf(climb.level);
    PlayTest::Session play(climb.level);
    Begin(play, Start::LevelStart);
    auto* archer = play.Find<ArcherClass>("archer");
    ASSERT_NE(archer, nullptr);
    MyGame& game = play.Game();
    if (climb.foot)
    {
        // level0's right wall stands in the boss's arena: out of the way, as
        // the archer's arrows would put him.
        if (auto* boss = play.Find<BossClass>("boss"))
            boss->hitPoints = 0;
        PlayTest::Place(*archer, climb.foot->x, climb.foot->y);
        play.Step(30);
    }
    const int32_t lives = game.lives;
    float highest = archer->GetPositionY();

    // Each frame she is inside the field, or the life is lost.
    auto stepInside = [&](int frames) {
        for (int frame = 0; frame < frames && game.lives == lives; ++frame)
        {
            play.Step();
            const float x = archer->GetPositionX();
            const float y = archer->GetPositionY();
            highest = std::fmax(highest, y);
            if (game.lives == lives && !Inside(field, x, y))
                return ::testing::AssertionFailure() << "left the level alive at (" << x << ", " << y << ")";
        }
        return ::testing::AssertionSuccess();
    };

    play.HoldKey(climb.key);
    for (int tap = 0; tap < Taps && game.lives == lives; ++tap)
    {
        play.TapKey(Keys::W);
        ASSERT_TRUE(stepInside(TapEvery)) << "climbing, tap " << tap << ", highest y " << highest;
    }
    play.ReleaseKey(climb.key);
    ASSERT_TRUE(stepInside(SettleFrames)) << "after the climb, highest y " << highest;

    // A life lost puts her back at the start or a checkpoint: the death view
    // (2 s) first.
    EXPECT_GE(game.lives, lives - 1);
    if (game.lives != lives)
        play.Step(125);
    const float x = archer->GetPositionX();
    const float y = archer->GetPositionY();
    EXPECT_TRUE(Inside(field, x, y)) << "at (" << x << ", " << y << ")";
    EXPECT_NE(play.LevelIndex(), MyGame::Level_Gameover);

    // And the game goes on: she jumps at the key.
    play.TapKey(Keys::W);
    float rise = 0.0f;
    for (int frame = 0; frame < 30; ++frame)
    {
        play.Step();
        rise = std::fmax(rise, archer->GetPositionY() - y);
    }
    EXPECT_GT(rise, 60.0f) << "standing at (" << x << ", " << y << ") after the climb";
}

// Both end walls of every level. At the level's start she walks into the
// left wall; the right walls she tries from their foot: firstlevel's at the
// end of its ground strip, level0's on the boss's travelators, and the final
// level's outer wall from the floor at the foot of the shaft. She climbs
// firstlevel's and level0's walls up to their ceilings; the final level's
// are no ground to her (user id 1), and she stays at their foot.
INSTANTIATE_TEST_SUITE_P(
    Levels, LevelEndClimb,
    ::testing::Values(Climb{"firstlevel_left", MyGame::Level_firstlevel, Keys::A, {}},
                      Climb{"firstlevel_right", MyGame::Level_firstlevel, Keys::D, Math::Point2D(10300.0f, 140.0f)},
                      Climb{"level0_left", MyGame::Level_level0, Keys::A, {}},
                      Climb{"level0_right", MyGame::Level_level0, Keys::D, Math::Point2D(7040.0f, 160.0f)},
                      Climb{"LastLevel_left", MyGame::Level_LastLevel, Keys::A, {}},
                      Climb{"LastLevel_right", MyGame::Level_LastLevel, Keys::D, Math::Point2D(6820.0f, 200.0f)}),
    [](const ::testing::TestParamInfo<Climb>& info) { return std::string(info.param.name); });
