// The archer on her feet: walking, facing, jumping, the grace time off an
// edge and the pause, played through the real game frame.

#include "test_archer_level.h"


#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>

using namespace ArcherTest;
namespace Keys = Brevonia::Keys;

// Each frame her keys push her and her horizontal speed is divided by 1.41,
// so she soon walks at a steady speed; the push and the damping come once a
// frame, while the physics step lasts the frame time (at most 0.02 s), so
// the distance she covers in a second depends on the frame rate.
TEST_F(ArcherPlay, ArcherWalksAtASteadySpeedThatDependsOnTheFrameRate)
{
    struct Case
    {
        float dt;
        float pixelsPerSecond;
    };
    // 300 x 15 (the physics scale) x min(dt, 0.02) per frame, damped:
    // 1/60 s: 75 / (1 - 1 / 1.41) px/s; 1/30 s: 90 / (1 - 1 / 1.41) px/s for
    // 0.02 s a frame.
    for (const Case c : {Case{1.0f / 60.0f, 257.9f}, Case{1.0f / 30.0f, 185.7f}})
    {
        SCOPED_TRACE(c.dt);
        ArcherSession s;
        const int second = static_cast<int>(std::lround(1.0f / c.dt));
        s.play.HoldKey(Keys::A);
        StepAt(s.play, c.dt, second);
        const float before = s.archer->GetPositionX();
        StepAt(s.play, c.dt, second);
        EXPECT_NEAR(before - s.archer->GetPositionX(), c.pixelsPerSecond, c.pixelsPerSecond * 0.01f);
        EXPECT_TRUE(s.archer->GetFlipHorizontal());
        EXPECT_EQ(s.archer->GetCurrentAnimationIndex(), Walk);

        // Let go: the damping stops her within a few frames, still facing
        // the way she walked.
        s.play.ReleaseKey(Keys::A);
        StepAt(s.play, c.dt, 20);
        EXPECT_NEAR(VelocityOf(*s.archer).x, 0.0f, 0.05f);
        EXPECT_TRUE(s.archer->GetFlipHorizontal());
        EXPECT_EQ(s.archer->GetCurrentAnimationIndex(), Idle);
    }
}

// With A and D both held she stands still, faces right and plays the walk
// animation.
TEST_F(ArcherPlay, ArcherWithBothWalkKeysStandsFacingRightAndWalks)
{
    ArcherSession s;
    s.play.HoldKey(Keys::A);
    s.play.Step(10);
    ASSERT_TRUE(s.archer->GetFlipHorizontal());
    s.play.ReleaseKey(Keys::A);
    s.play.Step(30);
    const float x = s.archer->GetPositionX();
    s.play.HoldKey(Keys::A);
    s.play.HoldKey(Keys::D);
    s.play.Step(30);
    EXPECT_NEAR(s.archer->GetPositionX(), x, 0.5f);
    EXPECT_FALSE(s.archer->GetFlipHorizontal());
    EXPECT_EQ(s.archer->GetCurrentAnimationIndex(), Walk);
}

// While the left button is held she faces the mouse, whichever way she
// walks; once it is released she faces the way she last walked.
TEST_F(ArcherPlay, ArcherFacesTheMouseWhileDrawingElseHerWalkingDirection)
{
    struct Case
    {
        const char* what;
        int key;
        float aimX;
        bool button;
        bool mirrored;
    };
    const Case cases[] = {
        {"drawing, the mouse on her left", 0, -200.0f, true, true},
        {"drawing, the mouse on her right", 0, 200.0f, true, false},
        {"drawing to the right while walking left", Keys::A, 200.0f, true, false},
        {"drawing to the left while walking right", Keys::D, -200.0f, true, true},
        {"walking left, the mouse on her right", Keys::A, 200.0f, false, true},
        {"walking right, the mouse on her left", Keys::D, -200.0f, false, false},
    };
    ArcherSession s;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        s.Aim(s.archer->GetPositionX() + c.aimX, 100.0f);
        if (c.key != 0)
            s.play.HoldKey(c.key);
        if (c.button)
            s.play.HoldButton(0);
        s.play.Step(3);
        EXPECT_EQ(s.archer->GetFlipHorizontal(), c.mirrored);
        s.play.ReleaseKey(c.key);
        s.play.ReleaseButton(0);
        // Without keys or button she keeps facing as she did.
        s.play.Step(3);
        if (!c.button)
        {
            EXPECT_EQ(s.archer->GetFlipHorizontal(), c.mirrored);
        }
        s.play.Step(30);
    }
}

namespace
{
    // Steps until she is back on the ground; her highest point on the way.
    float PeakOfJump(ArcherSession& s, float ground)
    {
        float peak = s.archer->GetPositionY();
        for (int frame = 0; frame < 300; ++frame)
        {
            s.play.Step();
            peak = std::max(peak, s.archer->GetPositionY());
            if (frame > 2 && s.archer->GetPositionY() < ground + 1.0f)
                break;
        }
        return peak;
    }
}

// A jump needs the key to go down while she is not latched in the air: W
// held down gives one jump; W and Space in the same frame give one jump of
// the same height, and a press in the air changes nothing.
TEST_F(ArcherPlay, ArcherJumpsOncePerPress)
{
    ArcherSession s;
    const float ground = s.archer->GetPositionY();

    s.play.HoldKey(Keys::W);
    s.play.Step(5);
    EXPECT_EQ(s.archer->GetCurrentAnimationIndex(), Jump);
    const float peak = PeakOfJump(s, ground);
    EXPECT_GT(peak, ground + 50.0f);
    // Still held: she stays on the ground.
    s.play.Step(60);
    EXPECT_NEAR(s.archer->GetPositionY(), ground, 1.0f);
    EXPECT_FALSE(s.archer->isAirborne);
    EXPECT_EQ(s.archer->GetCurrentAnimationIndex(), Idle);

    s.play.ReleaseKey(Keys::W);
    s.play.Step();
    s.play.HoldKey(Keys::W);
    s.play.HoldKey(Keys::Space);
    EXPECT_NEAR(PeakOfJump(s, ground), peak, 0.5f);
    s.play.ReleaseKey(Keys::W);
    s.play.ReleaseKey(Keys::Space);
    s.play.Step(30);

    s.play.TapKey(Keys::W);
    s.play.Step(10);
    s.play.TapKey(Keys::Space);
    EXPECT_NEAR(PeakOfJump(s, ground), peak, 0.5f);
}

// A jump from flat ground rises 125 units at 60 frames a second and 180 at
// 30 (like her walking speed, it depends on the frame rate): her highest
// point lies within a unit of that, on either side.
TEST_F(ArcherPlay, ArcherJumpsToHerFullHeight)
{
    struct Row
    {
        float dt;
        float height;
    };
    for (const Row row : {Row{1.0f / 60.0f, 125.0f}, Row{1.0f / 30.0f, 180.0f}})
    {
        SCOPED_TRACE(row.dt);
        ArcherSession s;
        const float ground = s.archer->GetPositionY();
        s.play.HoldKey(Keys::W);
        float peak = ground;
        for (int frame = 0; frame < static_cast<int>(std::lround(2.0f / row.dt)); ++frame)
        {
            StepAt(s.play, row.dt);
            peak = std::max(peak, s.archer->GetPositionY());
        }
        EXPECT_GT(peak, ground + row.height - 1.0f);
        EXPECT_LT(peak, ground + row.height + 1.0f);
        // Down again on the ground.
        EXPECT_NEAR(s.archer->GetPositionY(), ground, 1.0f);
    }
}

// Off an edge she keeps her footing for 0.1 s: a jump pressed by then is
// taken, one pressed a frame later is not. The grace is in seconds, so it
// lasts 6 frames at 60 frames a second and 3 at 30.
TEST_F(ArcherPlay, ArcherCanStillJumpForATenthOfASecondOffAnEdge)
{
    for (const float dt : {1.0f / 60.0f, 1.0f / 30.0f})
    {
        // The first frame after she is carried off the ground still sees
        // the contact of the frame before; the grace starts after it.
        const int lastChance = 1 + static_cast<int>(std::lround(0.1f / dt));
        for (const int press : {lastChance, lastChance + 1})
        {
            SCOPED_TRACE(testing::Message() << "dt " << dt << ", jump in frame " << press);
            ArcherSession s;
            Brevonia::MoveWithoutSweep(*s.archer, GroundEnd + 300.0f, s.archer->GetPositionY());
            StepAt(s.play, dt, press - 1);
            s.play.HoldKey(Keys::W);
            StepAt(s.play, dt);
            s.play.ReleaseKey(Keys::W);
            if (press == lastChance)
                EXPECT_GT(VelocityOf(*s.archer).y, 0.0f);
            else
                EXPECT_LT(VelocityOf(*s.archer).y, 0.0f);
        }
    }
}

// Off an edge without a jump she shows the jump animation from the frame
// her footing is gone (0.1 s after the ground, as the jump's grace), not
// before. Walking off, she keeps the walk animation while a walk key is
// held, and shows the jump once she lets go in the air.
TEST_F(ArcherPlay, ArcherShowsTheJumpAnimationOnceHerFootingIsGone)
{
    struct Row
    {
        const char* what;
        float dt;
        int framesOff;   // standing: frames since she was carried off
        bool walking;
        uint32_t animation;
    };
    // The frames her footing lasts: the first after she is carried off still
    // sees the ground of the frame before; then 0.1 s.
    auto footing = [](float dt) { return static_cast<int>(std::lround(0.1f / dt)); };
    const Row rows[] = {
        {"still footed", 1.0f / 60.0f, footing(1.0f / 60.0f), false, Idle},
        {"footing gone", 1.0f / 60.0f, footing(1.0f / 60.0f) + 1, false, Jump},
        {"still footed, 30 frames a second", 1.0f / 30.0f, footing(1.0f / 30.0f), false, Idle},
        {"footing gone, 30 frames a second", 1.0f / 30.0f, footing(1.0f / 30.0f) + 1, false, Jump},
        {"walked off, the key held", 1.0f / 60.0f, 0, true, Walk},
        {"walked off, the key let go", 1.0f / 60.0f, 0, true, Jump},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.what);
        ArcherSession s;
        if (!row.walking)
        {
            Brevonia::MoveWithoutSweep(*s.archer, GroundEnd + 300.0f, s.archer->GetPositionY());
            StepAt(s.play, row.dt, row.framesOff);
            EXPECT_EQ(s.archer->isAirborne, row.animation == Jump);
            EXPECT_EQ(s.archer->GetCurrentAnimationIndex(), row.animation);
            continue;
        }
        Brevonia::MoveWithoutSweep(*s.archer, GroundEnd - 50.0f, s.archer->GetPositionY());
        s.play.HoldKey(Keys::D);
        for (int frame = 0; frame < 120 && !s.archer->isAirborne; ++frame)
            s.play.Step();
        ASSERT_TRUE(s.archer->isAirborne);
        s.play.Step(5);
        if (row.animation == Jump)
        {
            s.play.ReleaseKey(Keys::D);
            s.play.Step(2);
        }
        EXPECT_TRUE(s.archer->isAirborne);
        EXPECT_EQ(s.archer->GetCurrentAnimationIndex(), row.animation);
    }
}

// While paused she stays where she is: no forces, no steps of her machines,
// no blinking and no sound; afterwards she goes on from where she was.
TEST_F(ArcherPlay, ArcherHoldsStillWhilePaused)
{
    ArcherSession s;
    s.play.HoldKey(Keys::D);
    s.play.Step(20);
    Brevonia::HurtArcher();
    s.play.Step();
    ASSERT_EQ(s.archer->invulnerability, 74);
    auto* hitSound = s.play.Find<Marrowgate::Sound>("archerhit");
    ASSERT_NE(hitSound, nullptr);
    hitSound->Stop();
    s.play.FreezeSound();

    s.Game().paused = true;
    s.play.Step();
    const Math::Point2D at = s.archer->GetPosition();
    const bool visible = s.archer->GetVisible();
    s.play.TapKey(Keys::W);
    s.play.Step(120);
    EXPECT_NEAR(s.archer->GetPositionX(), at.x, 0.001f);
    EXPECT_NEAR(s.archer->GetPositionY(), at.y, 0.001f);
    EXPECT_EQ(s.archer->invulnerability, 74);
    EXPECT_EQ(s.archer->GetVisible(), visible);
    EXPECT_EQ(s.archer->GetCurrentAnimationIndex(), Hit);
    EXPECT_FALSE(hitSound->IsPlaying());

    // Her hit animation still has its second to run, and her blinking its
    // 74 frames.
    s.Game().paused = false;
    s.play.Step(50);
    EXPECT_EQ(s.archer->GetCurrentAnimationIndex(), Hit);
    EXPECT_GT(s.archer->GetPositionX(), at.x);
    EXPECT_EQ(s.archer->invulnerability, 24);
    s.play.Step(80);
    EXPECT_EQ(s.archer->GetCurrentAnimationIndex(), Walk);
}
