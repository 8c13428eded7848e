// What a hit does to the archer, played through the real game frame: one
// hit point, 75 frames in which further hits do not count, blinking, the
// cry "archerhit" once per counted hit and the hit animation.

#include "test_archer_level.h"

#include "Marrowgate_Sound.h"

#include <gtest/gtest.h>

using namespace ArcherTest;

// An enemy touching her in every frame: only every 75th frame's touch
// counts. After a counted hit she is hidden for 3 frames and shown for 3,
// and so on, ending visible; the cry plays once, in her first frame after
// the hit. The counter counts frames: at 30 frames a second it lasts twice
// as long as at 60.
TEST_F(ArcherPlay, ArcherHitCountsOnceInSeventyFiveFramesWithBlinkAndOneCry)
{
    for (const float dt : {1.0f / 60.0f, 1.0f / 30.0f})
    {
        SCOPED_TRACE(dt);
        ArcherSession s;
        s.play.FreezeSound();
        s.Game().hp = 5;
        auto* cry = s.play.Find<Marrowgate::Sound>("archerhit");
        ASSERT_NE(cry, nullptr);
        ASSERT_TRUE(s.archer->GetVisible());

        std::vector<int> counted;
        for (int frame = 1; frame <= 76; ++frame)
        {
            SCOPED_TRACE(frame);
            if (Brevonia::HurtArcher())
                counted.push_back(frame);
            StepAt(s.play, dt);
            if (frame <= 75)
            {
                EXPECT_EQ(s.archer->GetVisible(), (frame - 1) / 3 % 2 == 1);
            }
            EXPECT_EQ(cry->IsPlaying(), frame == 1 || frame == 76);
            cry->Stop();
        }
        EXPECT_EQ(counted, (std::vector<int>{1, 76}));
        EXPECT_EQ(s.Game().hp, 3);

        // Left alone, she ends visible and, once her hit animation has had
        // its second, idle.
        StepAt(s.play, dt, 150);
        EXPECT_EQ(s.archer->invulnerability, 0);
        EXPECT_TRUE(s.archer->GetVisible());
        EXPECT_EQ(s.archer->GetCurrentAnimationIndex(), Idle);
        EXPECT_FALSE(cry->IsPlaying());
    }
}

// A counted hit shows the hit animation for at least a second when she is
// idle, walking or jumping; while she draws the bow it does not show.
TEST_F(ArcherPlay, ArcherShowsTheHitAnimationForASecondUnlessDrawing)
{
    struct Case
    {
        const char* what;
        int key;
        bool drawing;
        uint32_t shown;
    };
    const Case cases[] = {
        {"idle", 0, false, Hit},
        {"walking", Brevonia::Keys::D, false, Hit},
        {"jumping", Brevonia::Keys::W, false, Hit},
        {"drawing", 0, true, Shoot},
        {"drawing while walking", Brevonia::Keys::A, true, ShootWalk},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        ArcherSession s;
        s.Aim(s.archer->GetPositionX() + 300.0f, 100.0f);
        if (c.key != 0)
            s.play.HoldKey(c.key);
        if (c.drawing)
            s.play.HoldButton(0);
        s.play.Step(20);
        ASSERT_TRUE(Brevonia::HurtArcher());
        s.play.Step();
        EXPECT_EQ(s.archer->GetCurrentAnimationIndex(), c.shown);
        s.play.Step(58);
        EXPECT_EQ(s.archer->GetCurrentAnimationIndex(), c.shown);
    }
}
