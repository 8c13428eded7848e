// The travelators: fixed walkways that push the archer along while she
// touches them. Her body floats here (no gravity, no friction under her), so
// the pushes alone change her speed; the test keeps her in place each frame
// and reads how much speed each frame added.

#include "test_platforms_level.h"

#include "Brevonia_MyGame.h"

#include <string>

using namespace PlatformsTest;

namespace
{
    // Her circle overlaps a travelator's top (19 above its position) by 1.
    constexpr float OnTravelator = 19.0f + 22.0f + 27.0f - 1.0f;

    // Puts her at (x, y) for the next frame (her speed is kept), steps one
    // frame, and returns the horizontal speed that frame added.
    float StepAt(PlayTest::Session& play, ArcherClass& archer, float x, float y)
    {
        Brevonia::MoveWithoutSweep(archer, x, y);
        const float before = Velocity(archer).x;
        play.Step();
        return Velocity(archer).x - before;
    }

    // The speed one push adds in one frame.
    float OnePush(float direction)
    {
        return direction * 150.0f / 60.0f;
    }
}

// Landing adds two pushes (the state's entry and its update), every frame on
// board one; after she leaves, Travelplat1Class pushes for 0.2 s more and
// Travelplat2Class stops at once.
TEST_F(PlayTestFixture, PlatformsTravelatorsPushTheArcherWhileSheTouchesThem)
{
    struct Row
    {
        const char* className;
        float direction;
        int pushesAfterLeaving;
    };
    for (const Row row : {Row{"Travelplat1Class", 1, 12}, Row{"Travelplat2Class", -1, 0}})
    {
        SCOPED_TRACE(row.className);
        PlayTest::Session play(
            Level({Archer(0, 2000, &FloatingBody), Travelator(row.className, 1000, 1000)}), 0);
        auto* archer = play.Find<ArcherClass>("archer");
        ASSERT_NE(archer, nullptr);
        play.Step();

        // Aside, nothing; on board, the pushes.
        EXPECT_EQ(StepAt(play, *archer, 0, 2000), 0.0f);
        std::vector<float> added;
        for (int frame = 0; frame < 6; ++frame)
            added.push_back(StepAt(play, *archer, 1000, 1000 + OnTravelator));
        // The touch of a frame is seen in the next one.
        const std::vector<float> expected = {0.0f, 2 * OnePush(row.direction), OnePush(row.direction),
                                             OnePush(row.direction), OnePush(row.direction),
                                             OnePush(row.direction)};
        for (std::size_t i = 0; i < expected.size(); ++i)
            EXPECT_NEAR(added[i], expected[i], 0.001f) << "frame " << i;

        // Off it: the pushes that go on, then none.
        int pushes = 0;
        for (int frame = 0; frame < 30; ++frame)
        {
            const float speed = StepAt(play, *archer, 0, 2000);
            if (frame == 0)
            {
                EXPECT_NEAR(speed, OnePush(row.direction), 0.001f);   // the touch of the frame before
                continue;
            }
            if (std::fabs(speed) > 0.001f)
            {
                EXPECT_NEAR(speed, OnePush(row.direction), 0.001f) << "frame " << frame;
                ++pushes;
            }
        }
        EXPECT_NEAR(pushes, row.pushesAfterLeaving, 1);
    }
}

// Two travelators under her push her twice a frame.
TEST_F(PlayTestFixture, PlatformsTwoTravelatorsPushTogether)
{
    PlayTest::Session play(Level({Archer(0, 2000, &FloatingBody), Travelator("Travelplat1Class", 1000, 1000),
                                  Travelator("Travelplat1Class", 1080, 1000)}),
                           0);
    auto* archer = play.Find<ArcherClass>("archer");
    ASSERT_NE(archer, nullptr);
    play.Step();
    for (int frame = 0; frame < 5; ++frame)
        StepAt(play, *archer, 1040, 1000 + OnTravelator);
    EXPECT_NEAR(StepAt(play, *archer, 1040, 1000 + OnTravelator), 2 * OnePush(1), 0.001f);
}

// Paused, a travelator does nothing at all, and its way back to "normal"
// keeps the time it had: after the pause the pushes run out on time.
TEST_F(PlayTestFixture, PlatformsTravelatorsSkipThePause)
{
    PlayTest::Session play(Level({Archer(0, 2000, &FloatingBody), Travelator("Travelplat1Class", 1000, 1000)}), 0);
    auto* archer = play.Find<ArcherClass>("archer");
    ASSERT_NE(archer, nullptr);
    play.Step();
    for (int frame = 0; frame < 5; ++frame)
        StepAt(play, *archer, 1000, 1000 + OnTravelator);
    // She leaves; 6 frames of pushes later the game pauses.
    for (int frame = 0; frame < 7; ++frame)
        EXPECT_NEAR(StepAt(play, *archer, 0, 2000), OnePush(1), 0.001f) << "frame " << frame;
    play.Game().paused = true;
    for (int frame = 0; frame < 60; ++frame)
        ASSERT_EQ(StepAt(play, *archer, 0, 2000), 0.0f) << "paused, frame " << frame;
    play.Game().paused = false;
    int pushes = 0;
    for (int frame = 0; frame < 20; ++frame)
        if (std::fabs(StepAt(play, *archer, 0, 2000)) > 0.001f)
            ++pushes;
    EXPECT_NEAR(pushes, 6, 1);
}
