// The travelators: fixed walkways that push the archer along while she
// touches them. She stands on them and jumps off them as a player makes her;
// in the air nothing but her own damping and the pushes changes her
// horizontal speed, so each airborne frame shows how many pushes it got.

#include "test_platforms_level.h"

#include "Brevonia_Input.h"
#include "Brevonia_MyGame.h"

#include <cmath>
#include <vector>

using namespace PlatformsTest;

namespace
{
    // Her circle rests on a travelator's top (19 above its position).
    constexpr float OnTravelator = 19.0f + 22.0f + 27.0f;

    // The speed one push of 150 adds in one frame.
    constexpr float OnePush = 150.0f / 60.0f;
    // Her own frame divides her horizontal speed by this before the pushes.
    constexpr double Damping = 1.41f;

    // Steps one frame; the pushes it gave her, in the push direction, when
    // nothing else held her (airborne, away from every travelator).
    float StepPushes(PlayTest::Session& play, const ArcherClass& archer, float direction)
    {
        const double before = Velocity(archer).x;
        play.Step();
        return static_cast<float>((Velocity(archer).x - before / Damping) / (direction * OnePush));
    }

    // Steps until she has landed on what is under her and stands.
    void Land(PlayTest::Session& play, const ArcherClass& archer)
    {
        play.Step(10);
        ASSERT_FALSE(archer.isAirborne);
        ASSERT_EQ(const_cast<ArcherClass&>(archer).movementSM().currentState, 0) << "on a platform";
    }

    // A jump straight up from where she stands; the pushes of each of the
    // first frames of her flight.
    std::vector<float> JumpOff(PlayTest::Session& play, const ArcherClass& archer, float direction, int frames)
    {
        play.TapKey(Brevonia::Keys::W);
        std::vector<float> pushes;
        for (int frame = 0; frame < frames; ++frame)
            pushes.push_back(StepPushes(play, archer, direction));
        return pushes;
    }

    int CountPushed(const std::vector<float>& pushes, float perFrame)
    {
        int count = 0;
        for (float p : pushes)
            if (std::fabs(p - perFrame) < 0.01f)
                ++count;
        return count;
    }
}

// Standing on one she is carried the way it pushes; once she jumps off,
// Travelplat1Class goes on pushing for 0.2 s and Travelplat2Class stops at
// once.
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
        PlayTest::Session play(Level({Archer(1000, 1000 + OnTravelator + 5), Travelator(row.className, 1000, 1000)}),
                               0);
        auto* archer = play.Find<ArcherClass>("archer");
        ASSERT_NE(archer, nullptr);
        Land(play, *archer);
        const float x = archer->GetPositionX();
        play.Step(20);
        EXPECT_GT((archer->GetPositionX() - x) * row.direction, 20.0f) << "carried along";

        // In the air: whole pushes while it still pushes, then none.
        const std::vector<float> pushes = JumpOff(play, *archer, row.direction, 30);
        const int pushed = CountPushed(pushes, 1.0f);
        EXPECT_NEAR(pushed, row.pushesAfterLeaving, 1);
        EXPECT_EQ(CountPushed(pushes, 0.0f), static_cast<int>(pushes.size()) - pushed);
    }
}

// Standing where two travelators meet, she takes the push of each.
TEST_F(PlayTestFixture, PlatformsTwoTravelatorsPushTogether)
{
    PlayTest::Session play(Level({Archer(1044, 1000 + OnTravelator + 5), Travelator("Travelplat1Class", 1000, 1000),
                                  Travelator("Travelplat1Class", 1080, 1000)}),
                           0);
    auto* archer = play.Find<ArcherClass>("archer");
    ASSERT_NE(archer, nullptr);
    Land(play, *archer);
    const std::vector<float> pushes = JumpOff(play, *archer, 1, 8);
    EXPECT_EQ(CountPushed(pushes, 2.0f), 8);
}

// Paused, a travelator does nothing at all, and its way back to "normal"
// keeps the time it had: after the pause the pushes run out on time.
TEST_F(PlayTestFixture, PlatformsTravelatorsSkipThePause)
{
    PlayTest::Session play(Level({Archer(1000, 1000 + OnTravelator + 5), Travelator("Travelplat1Class", 1000, 1000)}),
                           0);
    auto* archer = play.Find<ArcherClass>("archer");
    ASSERT_NE(archer, nullptr);
    Land(play, *archer);
    const std::vector<float> before = JumpOff(play, *archer, 1, 7);
    ASSERT_EQ(CountPushed(before, 1.0f), 7);

    play.TapKey(Brevonia::Keys::Escape);
    play.Step();
    ASSERT_TRUE(play.Game().paused);
    const Math::Point2D at = archer->GetPosition();
    play.Step(60);
    EXPECT_EQ(archer->GetPosition(), at);
    EXPECT_EQ(Velocity(*archer), Math::Vector2D(0, 0));
    // Resumed, the pushes left of the 0.2 s; the frame of Escape is one.
    play.TapKey(Brevonia::Keys::Escape);
    std::vector<float> after;
    for (int frame = 0; frame < 10; ++frame)
        after.push_back(StepPushes(play, *archer, 1));
    ASSERT_FALSE(play.Game().paused);
    EXPECT_GE(CountPushed(after, 1.0f), 3);
    EXPECT_NEAR(CountPushed(before, 1.0f) + CountPushed(after, 1.0f), 12, 1);
}
