// The moving platforms of "level0" and "LastLevel" played in small levels:
// their runs and rests, the lifts that wait for the archer, carrying her
// while she stands on one, and the pause.

#include "test_platforms_level.h"

#include "Brevonia_Archer.h"
#include "Brevonia_Platform1Class.h"
#include "Brevonia_Platform3Class.h"
#include "Brevonia_Input.h"
#include "Brevonia_MyGame.h"

#include <algorithm>
#include <string>

using namespace PlatformsTest;

namespace
{
    // A change of a platform's velocity: the frame, where the platform
    // stood when it turned, and the new velocity.
    struct PlatformTurn
    {
        int frame;
        float at;
        Math::Vector2D velocity;
    };

    // Steps the game and records every change of the platform's velocity,
    // with the coordinate it runs along as it stood at that frame's update.
    std::vector<PlatformTurn> RecordTurns(PlayTest::Session& play, const Marrowgate::GameObject& platform, bool vertical,
                                  int frames)
    {
        std::vector<PlatformTurn> turns;
        Math::Vector2D last = Velocity(platform);
        for (int frame = 0; frame < frames; ++frame)
        {
            const float before = vertical ? platform.GetPositionY() : platform.GetPositionX();
            play.Step();
            const Math::Vector2D now = Velocity(platform);
            if (now != last)
                turns.push_back({frame, before, now});
            last = now;
        }
        return turns;
    }

    // Holds her still at (x, y) for the next frame, as if her own body did
    // nothing.
    void Hold(ArcherClass& archer, float x, float y)
    {
        Brevonia::MoveWithoutSweep(archer, x, y);
        archer.SetVelocity(Math::Vector2D(0.0f, 0.0f));
    }
}

// Each class's runs and rests from its start at (1000, 1000), frame by frame
// at 1.25 units a frame (speed 5): where it turns, when, and to what.
TEST_F(PlayTestFixture, PlatformsRunTheirCyclesFromWhereTheyStart)
{
    const Math::Vector2D right(5, 0), left(-5, 0), up(0, 5), down(0, -5), still(0, 0);
    struct Row
    {
        const char* className;
        bool vertical;
        int frames;
        std::vector<PlatformTurn> turns;
        float startX = 1000;
    };
    const Row rows[] = {
        // Two seconds at least each way, then on to the end of the run.
        {"Platform1Class", false, 500, {{160, 1200, left}, {320, 1000, right}, {480, 1200, left}}},
        {"Platform2Class", false, 350, {{160, 800, right}, {320, 1000, left}}},
        // Its start is taken truncated toward zero: -311, so it turns at -511.
        {"Platform2Class", false, 200, {{160, -511, right}}, -311.5f},
        // Rests of 2 s at both ends.
        {"Platform3Class", true, 620,
         {{120, 1000, up}, {240, 1150, still}, {360, 1150, down}, {480, 1000, still}, {600, 1000, up}}},
        {"Platform4Class", true, 620,
         {{120, 1000, down}, {240, 850, still}, {360, 850, up}, {480, 1000, still}, {600, 1000, down}}},
        // Runs of at least 5 s.
        {"Platform5Class", true, 1000,
         {{120, 1000, up}, {424, 1380, still}, {544, 1380, down}, {848, 1000, still}, {968, 1000, up}}},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.className);
        PlayTest::Session play(Level({Platform(row.className, row.startX, 1000)}), 0);
        auto* platform = play.Find<Marrowgate::Sprite>("moveplat");
        ASSERT_NE(platform, nullptr);
        const std::vector<PlatformTurn> turns = RecordTurns(play, *platform, row.vertical, row.frames);
        // Its first step set it moving (or resting) as its first state says.
        const std::size_t first = row.vertical ? 0 : 1;
        ASSERT_EQ(turns.size(), row.turns.size() + first);
        for (std::size_t i = 0; i < row.turns.size(); ++i)
        {
            const PlatformTurn& expected = row.turns[i];
            const PlatformTurn& seen = turns[i + first];
            SCOPED_TRACE("turn " + std::to_string(i));
            // A timed state may take one frame more than its time (the frame
            // times add up to a hair below it).
            const int sinceLast = i == 0 ? seen.frame : seen.frame - turns[i + first - 1].frame;
            const int expectedSinceLast = i == 0 ? expected.frame : expected.frame - row.turns[i - 1].frame;
            EXPECT_NEAR(sinceLast, expectedSinceLast, 1);
            EXPECT_NEAR(seen.at, expected.at, Step5);
            EXPECT_EQ(seen.velocity, expected.velocity);
        }
    }
}

// A clone of a running platform starts from its own defaults: its run is
// measured from where the clone starts, not from the template's start.
TEST_F(PlayTestFixture, PlatformsACloneRunsFromItsOwnStart)
{
    PlayTest::Session play(Level({Platform("Platform1Class", 1000, 1000)}), 0);
    play.Step(100);
    auto* original = play.Find<Platform1Class>("moveplat");
    ASSERT_NE(original, nullptr);
    Marrowgate::GameObject* clone = Brevonia::CloneAt(original, 2000.0f, 1000.0f);
    ASSERT_NE(clone, nullptr);
    clone->SetName("clone");
    Brevonia::AddToPlayField(clone);
    play.Step();
    auto* copy = play.Find<Platform1Class>("clone");
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->startX, 2000);
    EXPECT_EQ(copy->offsetX, 0);
    // Its machine is a copy in the template's state: still going right,
    // and it turns 200 units right of its own start.
    const std::vector<PlatformTurn> turns = RecordTurns(play, *copy, false, 200);
    ASSERT_FALSE(turns.empty());
    EXPECT_NEAR(turns.front().at, 2200.0f, Step5);
    EXPECT_EQ(turns.front().velocity, Math::Vector2D(-5, 0));
}

// Platform6Class waits for a touch that lasts 1 s without a break,
// Platform7Class for the first touch; then each rises its run, rests 2 s at
// the top, sinks to its start and rises again at once, with or without her.
TEST_F(PlayTestFixture, PlatformsLiftsWaitForTheArcherThenRunForEver)
{
    struct Row
    {
        const char* className;
        float run;
        int framesToStart;   // after she lands
    };
    for (const Row row : {Row{"Platform6Class", 2033, 60}, Row{"Platform7Class", 770, 1}})
    {
        SCOPED_TRACE(row.className);
        PlayTest::Session play(Level({Archer(500, 1000), Platform(row.className, 1000, 1000)}), 0);
        auto* archer = play.Find<ArcherClass>("archer");
        auto* lift = play.Find<Marrowgate::Sprite>("moveplat");
        ASSERT_NE(archer, nullptr);
        ASSERT_NE(lift, nullptr);
        // Untouched, it waits.
        play.Step(180);
        EXPECT_EQ(lift->GetPositionY(), 1000.0f);

        // A touch of 2/3 s, a break, then she stands on it for good.
        auto land = [&] {
            Hold(*archer, 1000, 1000 + StandingHeight);
            play.Step(40);
        };
        land();
        Hold(*archer, 500, 1000);
        play.Step(5);
        const bool startedEarly = lift->GetPositionY() > 1000.0f;
        EXPECT_EQ(startedEarly, row.framesToStart < 40);
        if (!startedEarly)
        {
            land();
            EXPECT_EQ(lift->GetPositionY(), 1000.0f) << "the break restarted the hold";
            play.Step(row.framesToStart - 40 + 5);
            EXPECT_GT(lift->GetPositionY(), 1000.0f);
        }
        EXPECT_EQ(Velocity(*lift), Math::Vector2D(0, 5));

        // Near the top (she stays behind): it turns at the top of its run.
        Hold(*archer, 500, 1000);
        Brevonia::MoveWithoutSweep(*lift, 1000, 1000 + row.run - 10);
        std::vector<PlatformTurn> turns = RecordTurns(play, *lift, true, 400);
        ASSERT_GE(turns.size(), 2u);
        EXPECT_NEAR(turns[0].at, 1000 + row.run, Step5);
        EXPECT_EQ(turns[0].velocity, Math::Vector2D(0, 0));
        EXPECT_NEAR(turns[1].frame - turns[0].frame, 120, 1);
        EXPECT_EQ(turns[1].velocity, Math::Vector2D(0, -5));

        // Near the bottom: up again without a rest, and on, untouched.
        Brevonia::MoveWithoutSweep(*lift, 1000, 1010);
        turns = RecordTurns(play, *lift, true, 200);
        ASSERT_EQ(turns.size(), 1u);
        EXPECT_NEAR(turns[0].at, 1000, Step5);
        EXPECT_EQ(turns[0].velocity, Math::Vector2D(0, 5));
    }
}

// Set back elsewhere while she stands on a platform (the level's respawn at
// a checkpoint), she stays there: the platform does not carry her back.
TEST_F(PlayTestFixture, PlatformsLetGoOfTheArcherWhenSheIsSetBackElsewhere)
{
    PlayTest::Session play(Level({Archer(1040.3f, 1000 + StandingHeight + 5), Platform("Platform1Class", 1000, 1000)},
                                 {{0, 400, 2000, 400, 0}}),
                           0);
    auto* archer = play.Find<ArcherClass>("archer");
    auto* platform = play.Find<Platform1Class>("moveplat");
    ASSERT_NE(archer, nullptr);
    ASSERT_NE(platform, nullptr);
    for (int frame = 0; frame < 30 && platform->archerSM().currentState != 1; ++frame)
        play.Step();
    ASSERT_EQ(platform->archerSM().currentState, 1);
    play.Step(10);

    Brevonia::PlaceArcher(*archer, 300, 400 + StandingHeight);
    play.Step();
    EXPECT_NEAR(archer->GetPositionX(), 300.0f, 2.0f);
    play.Step(30);
    EXPECT_NEAR(archer->GetPositionX(), 300.0f, 2.0f);
    // On the ground, not back up at the platform.
    EXPECT_GT(archer->GetPositionY(), 400.0f);
    EXPECT_LE(archer->GetPositionY(), 400 + StandingHeight);
    EXPECT_EQ(platform->archerSM().currentState, 0);
}

// Standing still she rides along at the offset measured when she landed
// (truncated toward zero); jumping or walking she is left where her own
// body takes her, and when she lands or stops she rides on from there.
TEST_F(PlayTestFixture, PlatformsCarryTheArcherStandingOnThem)
{
    // She drops onto a platform that moves right under her, between whole
    // units from its position.
    PlayTest::Session play(
        Level({Archer(1040.3f, 1000 + StandingHeight + 5), Platform("Platform1Class", 1000, 1000)}), 0);
    auto* archer = play.Find<ArcherClass>("archer");
    auto* platform = play.Find<Platform1Class>("moveplat");
    ASSERT_NE(archer, nullptr);
    ASSERT_NE(platform, nullptr);
    auto onBoard = [&] { return platform->archerSM().currentState == 1; };
    Math::Vector2D landing;
    for (int frame = 0; frame < 30 && !onBoard(); ++frame)
    {
        landing = Offset(*archer, *platform);
        play.Step();
    }
    ASSERT_TRUE(onBoard());
    ASSERT_EQ(platform->offsetX, static_cast<int32_t>(landing.x));
    ASSERT_NE(static_cast<float>(platform->offsetX), landing.x) << "a landing between whole units";

    // Each frame she is put back at her offset, then the platform moves on.
    auto ridesAt = [&](int32_t offsetX, int frames) {
        for (int frame = 0; frame < frames; ++frame)
        {
            play.Step();
            ASSERT_EQ(platform->offsetX, offsetX) << "frame " << frame;
            ASSERT_EQ(Offset(*archer, *platform).x, offsetX - Step5) << "frame " << frame;
        }
    };
    ridesAt(platform->offsetX, 30);

    // A jump straight up: airborne, she keeps her x while the platform runs
    // on beneath her, and she comes down farther back on it.
    const float jumpX = archer->GetPositionX();
    play.TapKey(Brevonia::Keys::W);
    play.Step();
    ASSERT_TRUE(archer->isAirborne);
    while (archer->isAirborne)
    {
        ASSERT_EQ(archer->GetPositionX(), jumpX);
        play.Step();
    }
    play.Step(10);
    ASSERT_TRUE(onBoard());
    EXPECT_LT(platform->offsetX, -10);
    ridesAt(platform->offsetX, 10);

    // Walking right she moves on the platform at her own pace; when she
    // stops, she rides on from where she stands.
    const int32_t before = platform->offsetX;
    play.HoldKey(Brevonia::Keys::D);
    play.Step(15);
    play.ReleaseKey(Brevonia::Keys::D);
    EXPECT_GT(platform->offsetX - before, 15);
    play.Step(10);
    ridesAt(platform->offsetX, 20);
}

// Only standing on the top of a platform that runs level or sinks carries
// her: touching a side or the bottom, or on a rising lift, she is passed by.
// She has no body here, so only a carrying platform moves her.
TEST_F(PlayTestFixture, PlatformsCarryOnlyFromTheTop)
{
    // Her circle (radius 22, centre 4 left of and 27 below her position)
    // overlaps the platform's box (108 by 32) by 1 unit.
    constexpr float OnTop = StandingHeight - 1;
    constexpr float UnderBottom = -16 + 1 - 22 + 27;
    constexpr float LeftOfSide = -54 + 1 - 22 + 4;
    struct Row
    {
        const char* where;
        const char* className;
        int restFrames;   // before it moves
        float dx, dy;     // her place relative to the platform
        int frames;
        bool carried;
    };
    const Row rows[] = {
        {"top", "Platform1Class", 0, 0, OnTop, 30, true},
        {"bottom", "Platform1Class", 0, 0, UnderBottom, 30, false},
        {"top", "Platform3Class", 121, 0, OnTop, 30, false},
        // Low on its side while it sinks past her.
        {"side", "Platform4Class", 121, LeftOfSide, -15 + 27, 6, false},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(std::string(row.className) + " " + row.where);
        PlayTest::Session play(Level({Archer(0, 0, nullptr), Platform(row.className, 1000, 1000)}), 0);
        auto* archer = play.Find<ArcherClass>("archer");
        auto* platform = play.Find<Marrowgate::Sprite>("moveplat");
        ASSERT_NE(archer, nullptr);
        ASSERT_NE(platform, nullptr);
        play.Step(row.restFrames + 1);
        const Math::Point2D at(platform->GetPositionX() + row.dx, platform->GetPositionY() + row.dy);
        Brevonia::MoveWithoutSweep(*archer, at.x, at.y);
        bool touched = false;
        for (int frame = 0; frame < row.frames; ++frame)
        {
            play.Step();
            touched = touched || Brevonia::IsTouching(*platform, "archer");
        }
        ASSERT_TRUE(touched);
        const float moved = std::hypot(archer->GetPositionX() - at.x, archer->GetPositionY() - at.y);
        if (row.carried)
        {
            EXPECT_GT(moved, (row.frames - 3) * Step5);
        }
        else
        {
            EXPECT_EQ(moved, 0.0f);
        }
    }
}

// Rising, a lift lifts her through the physics contact; sinking, it takes
// her down with it, and she stays on it.
TEST_F(PlayTestFixture, PlatformsLiftsTakeHerUpAndDown)
{
    for (const char* className : {"Platform3Class", "Platform5Class"})
    {
        SCOPED_TRACE(className);
        PlayTest::Session play(Level({Archer(1000, 1000 + StandingHeight + 2), Platform(className, 1000, 1000)}), 0);
        auto* archer = play.Find<ArcherClass>("archer");
        auto* lift = play.Find<Marrowgate::Sprite>("moveplat");
        ASSERT_NE(archer, nullptr);
        ASSERT_NE(lift, nullptr);
        play.Step(130);
        ASSERT_EQ(Velocity(*lift), Math::Vector2D(0, 5));
        for (int frame = 0; frame < 100; ++frame)
        {
            play.Step();
            ASSERT_NEAR(Offset(*archer, *lift).y, StandingHeight, 0.01f) << "up, frame " << frame;
        }
        while (Velocity(*lift).y >= 0.0f && lift->GetPositionY() > 1001.0f)
            play.Step();
        ASSERT_EQ(Velocity(*lift), Math::Vector2D(0, -5));
        const float from = archer->GetPositionY();
        for (int frame = 0; frame < 100; ++frame)
        {
            play.Step();
            // She hops a little (her gravity against its sinking), never
            // falling behind it.
            const float height = Offset(*archer, *lift).y;
            ASSERT_GE(height, StandingHeight - 1.0f) << "down, frame " << frame;
            ASSERT_LE(height, StandingHeight + 4.0f) << "down, frame " << frame;
        }
        EXPECT_NEAR(archer->GetPositionY(), from - 100 * Step5, 4.0f);
    }
}

// She lands on a sinking lift and rides it down, each class by its own
// rule. Platform3Class and Platform4Class carry her 1 unit lower than her
// offset of the frame before: she rides low, her hops staying within 2
// units of standing on it. Platform5Class carries her at her offset itself,
// so she hops higher; and it measures her offset already while she falls
// toward it and carries her in the frame she lands, which puts her back at
// the offset of the frame before, above where her fall took her.
TEST_F(PlayTestFixture, PlatformsSinkingLiftsTakeHerDownEachByItsOwnRule)
{
    struct Row
    {
        const char* className;
        bool putBackOnLanding;
        bool ridesLow;
    };
    const Row rows[] = {
        {"Platform3Class", false, true},
        {"Platform4Class", false, true},
        {"Platform5Class", true, false},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.className);
        PlayTest::Session play(Level({Archer(500, 1000), Platform(row.className, 1000, 1000)}), 0);
        auto* archer = play.Find<ArcherClass>("archer");
        auto* lift = play.Find<Marrowgate::Sprite>("moveplat");
        ASSERT_NE(archer, nullptr);
        ASSERT_NE(lift, nullptr);
        for (int frame = 0; frame < 700 && Velocity(*lift).y >= 0.0f; ++frame)
            play.Step();
        ASSERT_EQ(Velocity(*lift), Math::Vector2D(0, -5));

        // She drops from 20 units above it; the landing is her first frame
        // not airborne.
        Hold(*archer, lift->GetPositionX(), lift->GetPositionY() + StandingHeight + 20);
        play.Step();
        float before = Offset(*archer, *lift).y;
        for (int frame = 0; frame < 60 && archer->isAirborne; ++frame)
        {
            before = Offset(*archer, *lift).y;
            play.Step();
        }
        ASSERT_FALSE(archer->isAirborne);
        const float landed = Offset(*archer, *lift).y;
        if (row.putBackOnLanding)
        {
            EXPECT_GT(landed, before + 2.0f);
        }
        else
        {
            EXPECT_LE(landed, before);
        }

        float lowest = landed;
        float highest = landed;
        for (int frame = 0; frame < 60; ++frame)
        {
            play.Step();
            ASSERT_EQ(Velocity(*lift), Math::Vector2D(0, -5));
            lowest = std::min(lowest, Offset(*archer, *lift).y);
            highest = std::max(highest, Offset(*archer, *lift).y);
        }
        EXPECT_GE(lowest, StandingHeight);
        EXPECT_EQ(highest <= StandingHeight + 2.0f, row.ridesLow) << "her highest hop " << highest - StandingHeight;
    }
}

// Paused, platforms stand still and nothing advances: after the pause each
// goes on from the time it had in its state.
TEST_F(PlayTestFixture, PlatformsStopWhilePausedAndGoOnAfter)
{
    PlayTest::Session play(Level({Archer(1000, 1000 + StandingHeight + 2), Platform("Platform1Class", 1000, 1000),
                                  Platform("Platform3Class", 1500, 1000)}),
                           0);
    auto* archer = play.Find<ArcherClass>("archer");
    auto* shuttle = play.Find<Platform1Class>("moveplat");
    ASSERT_NE(archer, nullptr);
    ASSERT_NE(shuttle, nullptr);
    auto* lift = play.Find<Platform3Class>("moveplat");
    ASSERT_NE(lift, nullptr);
    play.Step(100);   // 100 frames: the shuttle carries her; the lift rests

    MyGame& game = play.Game();
    game.paused = true;
    const Math::Point2D shuttleAt = shuttle->GetPosition();
    const Math::Point2D archerAt = archer->GetPosition();
    play.Step(300);
    EXPECT_EQ(shuttle->GetPosition(), shuttleAt);
    EXPECT_EQ(Velocity(*shuttle), Math::Vector2D(0, 0));
    EXPECT_NEAR(archer->GetPositionX(), archerAt.x, 0.001f);
    EXPECT_EQ(lift->GetPositionY(), 1000.0f);

    game.paused = false;
    // The shuttle sets its speed again at once; the lift rises after the
    // 20 frames of rest it had left, not at once and not 2 s later.
    play.Step();
    EXPECT_EQ(Velocity(*shuttle), Math::Vector2D(5, 0));
    const std::vector<PlatformTurn> turns = RecordTurns(play, *lift, true, 60);
    ASSERT_EQ(turns.size(), 1u);
    EXPECT_NEAR(turns[0].frame, 19, 1);
    EXPECT_EQ(turns[0].velocity, Math::Vector2D(0, 5));
}
