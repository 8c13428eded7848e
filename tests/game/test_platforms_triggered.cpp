// The triggered platforms of "LastLevel": the ignition platform, which the
// archer starts once the flying enemy is defeated, and the touch platform,
// which she starts by standing on it for half a second; both carry her to
// the end of their runs and go back to their start when she is beaten.

#include "test_platforms_level.h"

#include "Brevonia_IgnitionplatClass.h"
#include "Brevonia_MyGame.h"
#include "Brevonia_TouchplatClass.h"

#include <string>

using namespace PlatformsTest;

namespace
{
    constexpr float IgnitionX = 3955.0f;
    constexpr float IgnitionY = 603.0f;
    constexpr float TouchX = 1019.0f;
    constexpr float TouchY = 58.0f;
    // Deadly ground far below, and where she falls onto it.
    constexpr Segment Deadly{-500, -500, 500, -500, Brevonia::DeadlyId};
    constexpr float AboveDeadlyX = 0.0f;
    constexpr float AboveDeadlyY = -500.0f + 49.0f + 1.0f;

    // She jumps (off whatever carries her) to (x, y), and falls from there.
    void JumpTo(ArcherClass& archer, float x, float y)
    {
        archer.isAirborne = true;
        Brevonia::MoveWithoutSweep(archer, x, y);
        archer.SetVelocity(Math::Vector2D(0, 0));
    }

    // Moves the platform and her on it by the same step, without a sweep.
    void MoveBoth(Marrowgate::GameObject& platform, Marrowgate::GameObject& archer, float x)
    {
        const float dx = x - platform.GetPositionX();
        Brevonia::MoveWithoutSweep(platform, x, platform.GetPositionY());
        Brevonia::MoveWithoutSweep(archer, archer.GetPositionX() + dx, archer.GetPositionY());
    }

    // Frames until the platform's velocity is v (at most limit).
    int FramesUntil(PlayTest::Session& play, const Marrowgate::GameObject& platform, Math::Vector2D v, int limit)
    {
        int frames = 0;
        while (Velocity(platform) != v && frames < limit)
        {
            play.Step();
            ++frames;
        }
        return frames;
    }
}

// Before the flying enemy's defeat she can stand on it, but it stays; from
// its defeat on it shows its lit frame, and her touch sends it right to the
// end of its run, carrying her; there it rests 5 s, steps back once and,
// touched still, sets off again and stops at once.
TEST_F(PlayTestFixture, PlatformsIgnitionPlatformRidesAfterTheFlyingEnemysDefeat)
{
    PlayTest::Session play(
        Level({Archer(IgnitionX + 20, IgnitionY + StandingHeight + 5), Platform("IgnitionplatClass", IgnitionX, IgnitionY)}),
        0);
    MyGame& game = play.Game();
    auto* archer = play.Find<ArcherClass>("archer");
    auto* platform = play.Find<IgnitionplatClass>("moveplat");
    ASSERT_NE(archer, nullptr);
    ASSERT_NE(platform, nullptr);
    game.hp = 5;
    play.Step(180);
    EXPECT_EQ(platform->GetPosition(), Math::Point2D(IgnitionX, IgnitionY));
    EXPECT_EQ(platform->GetCurrentFrameIndex(), 0u);
    // Its top is 1 unit higher than a moving platform's.
    EXPECT_NEAR(Offset(*archer, *platform).y, StandingHeight + 1, 0.01f);

    game.flyingEnemy1Defeated = 1;
    play.Step();
    EXPECT_EQ(platform->GetCurrentFrameIndex(), 1u);
    play.Step();
    EXPECT_EQ(Velocity(*platform), Math::Vector2D(5, 0));
    // She rides along at her place on it.
    const Math::Vector2D riding = Offset(*archer, *platform);
    play.Step(60);
    EXPECT_NEAR(platform->GetPositionX(), IgnitionX + 62 * Step5, Step5);
    EXPECT_EQ(Offset(*archer, *platform), riding);

    // Near the end of the run: the stop, 5 s, one step back, off again.
    MoveBoth(*platform, *archer, IgnitionplatClass::EndX - 5);
    EXPECT_NEAR(FramesUntil(play, *platform, Math::Vector2D(0, 0), 20), 4, 1);
    EXPECT_NEAR(FramesUntil(play, *platform, Math::Vector2D(-5, 0), 400), 300, 1);
    // Waiting, it sees her touch in the next step.
    EXPECT_LE(FramesUntil(play, *platform, Math::Vector2D(5, 0), 5), 3);
    EXPECT_EQ(FramesUntil(play, *platform, Math::Vector2D(0, 0), 5), 1);
    EXPECT_EQ(platform->GetCurrentFrameIndex(), 1u);
}

// While her hit points are used up, and when she touches deadly ground, it
// is put back at its start (every such frame) and she is not taken along;
// then it steps back once and waits there for her touch, however long: its
// step back leads to "IDLE", not to the 5 s rest that ends in a ride.
TEST_F(PlayTestFixture, PlatformsIgnitionPlatformGoesBackWhenSheIsBeaten)
{
    for (const bool deadly : {false, true})
    {
        SCOPED_TRACE(deadly ? "deadly ground" : "hit points");
        PlayTest::Session play(Level({Archer(IgnitionX, IgnitionY + StandingHeight + 5),
                                      Platform("IgnitionplatClass", IgnitionX, IgnitionY)},
                                     {Deadly}),
                               0);
        MyGame& game = play.Game();
        auto* archer = play.Find<ArcherClass>("archer");
        auto* platform = play.Find<IgnitionplatClass>("moveplat");
        ASSERT_NE(archer, nullptr);
        ASSERT_NE(platform, nullptr);
        game.hp = 5;
        game.flyingEnemy1Defeated = 1;
        play.Step(100);
        ASSERT_GT(platform->GetPositionX(), IgnitionX + 50);

        if (deadly)
        {
            JumpTo(*archer, AboveDeadlyX, AboveDeadlyY);
        }
        else
        {
            game.hp = 0;
        }
        const float x = archer->GetPositionX();
        for (int frame = 0; frame < 20; ++frame)
        {
            play.Step();
            // Put back in its update, then moved by the speed of its state.
            if (!deadly || frame > 5)
            {
                ASSERT_NEAR(platform->GetPositionX(), IgnitionX, Step5) << "frame " << frame;
            }
        }
        EXPECT_EQ(archer->GetPositionX(), x);

        // Released: a step back (two when it was put back on its way
        // back), then it waits, stopped; looked at also on each side of 5 s.
        game.hp = 5;
        JumpTo(*archer, -900, 2000);
        int waited = 0;
        for (const int frames : {30, 295, 310})
        {
            SCOPED_TRACE(std::to_string(frames) + " frames after the release");
            play.Step(frames - waited);
            waited = frames;
            EXPECT_GE(platform->GetPositionX(), IgnitionX - 2 * Step5);
            EXPECT_LE(platform->GetPositionX(), IgnitionX - Step5);
            EXPECT_EQ(Velocity(*platform), Math::Vector2D(0, 0));
        }
    }
}

// It starts only once she has stood on it for 0.5 s without a break, then
// rides right at 8, carrying her; a life gained is taken note of, a life lost
// (or deadly ground) puts it back at its start, where it rests 5 s, steps
// back once and waits.
TEST_F(PlayTestFixture, PlatformsTouchPlatformRidesAfterHalfASecondAndGoesBackOnALifeLost)
{
    for (const bool deadly : {false, true})
    {
        SCOPED_TRACE(deadly ? "deadly ground" : "a life lost");
        PlayTest::Session play(Level({Archer(-900, 2000), Platform("TouchplatClass", TouchX, TouchY)}, {Deadly}), 0);
        MyGame& game = play.Game();
        auto* archer = play.Find<ArcherClass>("archer");
        auto* platform = play.Find<TouchplatClass>("moveplat");
        ASSERT_NE(archer, nullptr);
        ASSERT_NE(platform, nullptr);
        play.Step();
        auto land = [&](int frames) {
            JumpTo(*archer, TouchX, TouchY + StandingHeight + 1);
            archer->isAirborne = false;
            play.Step(frames);
        };
        auto leave = [&] { JumpTo(*archer, -900, 2000); };
        // 0.4 s, a break, 0.4 s again: it waits.
        land(24);
        leave();
        play.Step(3);
        land(24);
        EXPECT_EQ(platform->GetPosition(), Math::Point2D(TouchX, TouchY));
        const int more = FramesUntil(play, *platform, Math::Vector2D(8, 0), 30);
        EXPECT_NEAR(24 + more, 31, 2);
        play.Step();
        const Math::Vector2D riding = Offset(*archer, *platform);
        play.Step(30);
        EXPECT_NEAR(platform->GetPositionX(), TouchX + (31 + 2) * Step8, 2 * Step8);
        EXPECT_EQ(Offset(*archer, *platform), riding);

        // Paused, it stands; then it goes on.
        game.paused = true;
        const Math::Point2D pausedAt = platform->GetPosition();
        play.Step(30);
        EXPECT_EQ(platform->GetPosition(), pausedAt);
        game.paused = false;
        play.Step();
        EXPECT_EQ(Velocity(*platform), Math::Vector2D(8, 0));

        // A life gained changes nothing.
        game.lives += 1;
        play.Step(10);
        EXPECT_EQ(Velocity(*platform), Math::Vector2D(8, 0));
        EXPECT_EQ(platform->livesSeen, game.lives);

        if (deadly)
        {
            // She falls onto it within a few frames.
            JumpTo(*archer, AboveDeadlyX, AboveDeadlyY);
            for (int frame = 0; frame < 10 && platform->GetPositionX() != TouchX; ++frame)
                play.Step();
        }
        else
        {
            leave();
            game.lives -= 1;
            play.Step();
        }
        EXPECT_EQ(platform->GetPosition(), Math::Point2D(TouchX, TouchY));
        EXPECT_EQ(Velocity(*platform), Math::Vector2D(0, 0));
        leave();
        EXPECT_NEAR(FramesUntil(play, *platform, Math::Vector2D(-8, 0), 400), 300, 3);
        play.Step(10);
        EXPECT_EQ(Velocity(*platform), Math::Vector2D(0, 0));
        EXPECT_EQ(platform->GetPositionX(), TouchX - Step8);
    }
}

// At the end of its run it rests 5 s, steps back once and waits; touched
// again for 0.5 s it sets off and stops again at once.
TEST_F(PlayTestFixture, PlatformsTouchPlatformStopsAtTheEndOfItsRun)
{
    PlayTest::Session play(Level({Archer(TouchX, TouchY + StandingHeight + 5), Platform("TouchplatClass", TouchX, TouchY)}),
                           0);
    auto* archer = play.Find<ArcherClass>("archer");
    auto* platform = play.Find<TouchplatClass>("moveplat");
    ASSERT_NE(archer, nullptr);
    ASSERT_NE(platform, nullptr);
    play.Step(60);
    ASSERT_EQ(Velocity(*platform), Math::Vector2D(8, 0));
    MoveBoth(*platform, *archer, TouchplatClass::EndX - 6);
    EXPECT_NEAR(FramesUntil(play, *platform, Math::Vector2D(0, 0), 20), 3, 1);
    EXPECT_NEAR(FramesUntil(play, *platform, Math::Vector2D(-8, 0), 400), 300, 1);
    EXPECT_EQ(FramesUntil(play, *platform, Math::Vector2D(0, 0), 5), 1);
    // She is still on it: half a second later it is off, and stops at once.
    EXPECT_NEAR(FramesUntil(play, *platform, Math::Vector2D(8, 0), 60), 30, 2);
    EXPECT_EQ(FramesUntil(play, *platform, Math::Vector2D(0, 0), 5), 1);
}

// Standing on a trigger segment (user id 2) while touching a riding
// platform, she is not carried; standing still on it alone, she is.
TEST_F(PlayTestFixture, PlatformsTriggeredPlatformsDoNotCarryHerFromATriggerSegment)
{
    for (const bool onTrigger : {false, true})
    {
        SCOPED_TRACE(onTrigger ? "on a trigger segment" : "on the platform only");
        // The trigger segment lies along the platform's top.
        std::vector<Segment> segments;
        if (onTrigger)
            segments.push_back({TouchX - 60, TouchY + 15, TouchX + 60, TouchY + 15, Brevonia::TriggerId});
        PlayTest::Session play(
            Level({Archer(TouchX, TouchY + StandingHeight + 5), Platform("TouchplatClass", TouchX, TouchY)}, segments),
            0);
        auto* archer = play.Find<ArcherClass>("archer");
        auto* platform = play.Find<TouchplatClass>("moveplat");
        ASSERT_NE(archer, nullptr);
        ASSERT_NE(platform, nullptr);
        play.Step(60);
        ASSERT_EQ(Velocity(*platform), Math::Vector2D(8, 0));
        const float x = archer->GetPositionX();
        play.Step(10);
        if (onTrigger)
        {
            EXPECT_NEAR(archer->GetPositionX(), x, 0.5f);
        }
        else
        {
            EXPECT_NEAR(archer->GetPositionX(), x + 10 * Step8, 0.01f);
        }
    }
}

// Without an ArcherClass named "archer" (here plain sprites of that name
// touch them) the platforms notice the touch but carry and push nothing, and
// the triggered ones still run and go back.
TEST_F(PlayTestFixture, PlatformsWithoutTheArcherMoveNothing)
{
    // A plain sprite does not give itself gravity as she does.
    static constexpr PhysicsSet Falling{true, 100.0f};
    SpriteRow standing = Archer(TouchX, TouchY + StandingHeight + 5, &Falling);
    standing.className = "Marrowgate::Sprite";
    SpriteRow bodiless = Archer(1000, 1000 + StandingHeight - 1, nullptr);
    bodiless.className = "Marrowgate::Sprite";
    PlayTest::TestLevelFactory* factory =
        Level({standing, bodiless, Platform("TouchplatClass", TouchX, TouchY), Platform("Platform1Class", 1000, 1000),
               Travelator("Travelplat1Class", 1000, 1000 + 32), Platform("IgnitionplatClass", 1000, 950)});
    PlayTest::Session play(factory, 0);
    play.Game().flyingEnemy1Defeated = 1;
    Marrowgate::GameObject* still = factory->GetBuiltObjects(1)[1];
    ASSERT_NE(still, nullptr);
    play.Step(120);
    auto* touch = play.Find<TouchplatClass>("moveplat");
    ASSERT_NE(touch, nullptr);
    EXPECT_GT(touch->GetPositionX(), TouchX);
    EXPECT_EQ(still->GetPosition(), Math::Point2D(1000, 1000 + StandingHeight - 1));
    play.Game().hp = 0;
    play.Game().lives -= 1;
    play.Step();
    EXPECT_EQ(touch->GetPosition(), Math::Point2D(TouchX, TouchY));
}
