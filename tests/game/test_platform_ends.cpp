// The archer against a platform's end and against a wall: walking into one
// in mid-air never holds her up; she lands on the platform or falls to the
// ground. First on a small level of her own under each playable level's
// contact rules, then at the ends of firstlevel's platforms, jumping at them
// from below and from beside, by keys, in the real level.

#include "PlayTest.h"
#include "StaticCollisionFile.h"
#include "test_archer_level.h"

#include "Brevonia_ArcherClass.h"
#include "Brevonia_Input.h"
#include "Marrowgate_Layer.h"
#include "Marrowgate_Level.h"
#include "Marrowgate_Viewport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace
{
    namespace Keys = Brevonia::Keys;

    // Her circle (radius 22) ends 49 below her position.
    constexpr float ArcherFeet = 49.0f;
    constexpr float Radius = 22.0f;

    // Something she stands on: a stretch of x at a height.
    struct LedgeFloor
    {
        float left, right;
        float yLeft, yRight;

        bool Carries(float x, float feet) const
        {
            if (x < left - Radius || x > right + Radius)
                return false;
            const float along = std::clamp((x - left) / (right - left), 0.0f, 1.0f);
            return std::fabs(yLeft + (yRight - yLeft) * along - feet) < 3.0f;
        }
    };

    // The floors of a level's static collision file: segments solid on top.
    std::vector<LedgeFloor> FloorsOf(uint32_t level)
    {
        std::vector<LedgeFloor> floors;
        for (const PlayTest::StaticSegment& s : PlayTest::ReadStaticSegments(level, 1))
        {
            if (s.x2 - s.x1 > std::fabs(s.y2 - s.y1))
                floors.push_back({s.x1, s.x2, s.y1, s.y2});
        }
        return floors;
    }

    // Watches her frame by frame and keeps the longest time she has hung
    // in the air: on no floor, her height within a unit of where it was.
    // At the top of a jump she stays that close for some 6 frames.
    class HangWatch
    {
    public:
        explicit HangWatch(std::vector<LedgeFloor> floors) : floors(std::move(floors)) {}

        void See(const Marrowgate::GameObject& archer)
        {
            const float x = archer.GetPositionX();
            const float y = archer.GetPositionY();
            const bool standing = std::any_of(floors.begin(), floors.end(),
                                              [&](const LedgeFloor& floor) { return floor.Carries(x, y - ArcherFeet); });
            if (standing || std::fabs(y - heldY) > 1.0f)
            {
                heldY = y;
                frames = 0;
                return;
            }
            longest = std::max(longest, ++frames);
            where = Math::Point2D(x, y - ArcherFeet);
        }

        int Longest() const { return longest; }
        // Her feet while she hung longest.
        Math::Point2D Where() const { return where; }

    private:
        std::vector<LedgeFloor> floors;
        float heldY = 0.0f;
        int frames = 0;
        int longest = 0;
        Math::Point2D where;
    };

    // A third of a second in the air without falling is hanging.
    constexpr int HangFrames = 20;

    // A jump by keys towards the right: she stands at x on the ground at
    // height ground, walks right for runUp frames, jumps, and holds D from
    // pushFrom frames after the jump (from the start with a run-up), until
    // she has had time to land.
    struct Jump
    {
        float x;
        float ground;
        int runUp;
        int pushFrom;
    };

    // Her moves are judged by where she is, not by pictures: a view of a
    // few pixels spares the software renderer most of its work.
    void DrawLittle(PlayTest::Session& play)
    {
        play.Level()->GetViewport(0)->Set(0, 0, 8, 6);
    }

    void StandAt(Marrowgate::GameObject& archer, float x, float feet)
    {
        PlayTest::Place(archer, x, feet + ArcherFeet + 0.5f);
    }

    void JumpAndWatch(PlayTest::Session& play, Marrowgate::GameObject& archer, const Jump& jump, HangWatch& watch)
    {
        StandAt(archer, jump.x, jump.ground);
        play.Step(20);
        if (jump.runUp > 0)
        {
            play.HoldKey(Keys::D);
            play.Step(jump.runUp);
        }
        play.TapKey(Keys::W);
        for (int frame = 0; frame < 120; ++frame)
        {
            if (frame == jump.pushFrom)
                play.HoldKey(Keys::D);
            play.Step();
            watch.See(archer);
        }
        play.ReleaseKey(Keys::D);
    }

    // Jumps from x = from, from + step, ... up to to.
    struct Sweep
    {
        const char* what;
        float from;
        float to;
        float step;
        float ground;
        int runUp;
        int pushFrom;
    };

    void ExpectNoHang(PlayTest::Session& play, Marrowgate::GameObject& archer, const std::vector<LedgeFloor>& floors,
                      const Sweep& sweep)
    {
        for (float x = sweep.from; x <= sweep.to; x += sweep.step)
        {
            HangWatch watch(floors);
            JumpAndWatch(play, archer, {x, sweep.ground, sweep.runUp, sweep.pushFrom}, watch);
            EXPECT_LT(watch.Longest(), HangFrames)
                << sweep.what << " from x " << x << ": hung " << watch.Longest() << " frames with her feet at ("
                << watch.Where().x << ", " << watch.Where().y << ")";
        }
    }
}

// ------------------------------------------------------ a level of her own

namespace
{
    // Her level with a platform 110 above the ground (as firstlevel's first
    // step) from x 100 to 250, and a wall at x -300 facing it.
    constexpr float PlatformEnd = 100.0f;
    constexpr float PlatformTop = 110.0f;
    constexpr float WallX = -300.0f;

    const std::vector<LedgeFloor> fixtureFloors = {{-2000, ArcherTest::GroundEnd, 0, 0},
                                              {PlatformEnd, 250, PlatformTop, PlatformTop}};

    std::string LevelName(uint32_t index)
    {
        switch (index)
        {
        case MyGame::Level_firstlevel:
            return "firstlevel";
        case MyGame::Level_level0:
            return "level0";
        default:
            return "LastLevel";
        }
    }

    // The level at the index of a playable level, so that the game applies
    // that level's contact rules.
    PlayTest::TestLevelFactory* EdgesLevelAt(uint32_t index)
    {
        PlayTest::TestLevelFactory::TestLevel level = ArcherTest::ArcherLevel();
        const auto ground = level.afterBuild;
        level.afterBuild = [ground](MyLevelFactory& factory, Marrowgate::Level& built) {
            ground(factory, built);
            factory.layer1->AddStaticLineSegment(Math::Point2D(PlatformEnd, PlatformTop),
                                                 Math::Point2D(250.0f, PlatformTop), 0, Brevonia::GroundId);
            factory.layer1->AddStaticLineSegment(Math::Point2D(WallX, 600.0f), Math::Point2D(WallX, 0.0f), 0,
                                                 Brevonia::GroundId);
        };
        auto* factory = MARROW_NEW PlayTest::TestLevelFactory();
        for (uint32_t i = 0; i <= index; ++i)
            factory->AddLevel(level);
        return factory;
    }
}

class ArcherAgainstEdges : public PlayTest::Fixture, public ::testing::WithParamInterface<uint32_t>
{
};

TEST_P(ArcherAgainstEdges, NeitherAWallNorAPlatformsEndHoldsHerUp)
{
    const uint32_t index = GetParam();
    PlayTest::Session play(EdgesLevelAt(index), index);
    play.Step();
    DrawLittle(play);
    auto* archer = play.Find<ArcherClass>("archer");
    ASSERT_NE(archer, nullptr);

    // Jumping while walking into the wall: she slides down it.
    HangWatch wall(fixtureFloors);
    StandAt(*archer, WallX + 40.0f, 0.0f);
    play.Step(20);
    play.HoldKey(Keys::A);
    play.TapKey(Keys::W);
    for (int frame = 0; frame < 120; ++frame)
    {
        play.Step();
        wall.See(*archer);
    }
    play.ReleaseKey(Keys::A);
    EXPECT_LT(wall.Longest(), HangFrames) << "against the wall, feet at " << wall.Where().y;

    // Straight up beside the platform's end, then walking into it as she falls.
    ExpectNoHang(play, *archer, fixtureFloors, {"from below", PlatformEnd - 36, PlatformEnd - 24, 4, 0, 0, 30});
    // A running jump that meets the end on the way down.
    ExpectNoHang(play, *archer, fixtureFloors, {"from beside", PlatformEnd - 228, PlatformEnd - 212, 4, 0, 20, 0});
}

// Under the contact rules of each playable level.
INSTANTIATE_TEST_SUITE_P(Rules, ArcherAgainstEdges,
                         ::testing::Values(uint32_t{MyGame::Level_firstlevel}, uint32_t{MyGame::Level_level0},
                                           uint32_t{MyGame::Level_LastLevel}),
                         [](const ::testing::TestParamInfo<uint32_t>& info) { return LevelName(info.param); });

// ---------------------------------------------------------- in firstlevel

namespace
{
    struct FirstlevelJumps
    {
        FirstlevelJumps()
        {
            play.Step();
            DrawLittle(play);
            play.Game().lives = 99;
            archer = play.Find<ArcherClass>("archer");
        }

        PlayTest::Session play{MyGame::Level_firstlevel};
        ArcherClass* archer = nullptr;
        const std::vector<LedgeFloor> floors = FloorsOf(MyGame::Level_firstlevel);
    };
}

// The first step (996 to 1141, 110 above the ground): she stands under its
// left end, jumps straight up and walks into it as she comes down.
TEST_F(PlayTestFixture, FirstlevelJumpOntoAPlatformsEndFromBelow)
{
    FirstlevelJumps level;
    ASSERT_NE(level.archer, nullptr);
    ExpectNoHang(level.play, *level.archer, level.floors, {"under the first step", 960, 972, 4, 76, 0, 30});
}

// Running jumps at the first step's end from the ground.
TEST_F(PlayTestFixture, FirstlevelJumpOntoAPlatformsEndFromBeside)
{
    FirstlevelJumps level;
    ASSERT_NE(level.archer, nullptr);
    ExpectNoHang(level.play, *level.archer, level.floors, {"towards the first step", 768, 784, 4, 76, 20, 0});
}

// Where a player saw her hang: running jumps at the end of the platform
// 5403 to 5617 (y 403) from the ledge before it (y 320).
TEST_F(PlayTestFixture, FirstlevelJumpOntoThePlatformAt5403FromBeside)
{
    FirstlevelJumps level;
    ASSERT_NE(level.archer, nullptr);
    ExpectNoHang(level.play, *level.archer, level.floors, {"towards 5403, 403", 5200, 5206, 3, 320, 10, 0});
}
