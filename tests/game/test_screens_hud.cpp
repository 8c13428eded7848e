// The HUD lines and the pickups' feedback pop-ups, in a level of the test's
// own.

#include "PlayTest.h"
#include "ScreenInput.h"

#include "Brevonia_Gameplay.h"
#include "Brevonia_HPfeedbackClass.h"
#include "Brevonia_HPmaxfeedbackClass.h"

#include <gtest/gtest.h>

#include <string>

using ScreensHud = PlayTest::Fixture;
using namespace Brevonia::Content;

namespace
{
    PlayTest::TestLevelFactory* MakeFactory()
    {
        PlayTest::TestLevelFactory::TestLevel level;
        level.rows[0] = {
            TextRow{.className = "GoldValue", .name = "Gold", .text = "MyText", .font = "Instruction"},
            TextRow{.className = "HPClass", .name = "HP", .text = "MyText", .font = "Instruction"},
            TextRow{.className = "Lives", .name = "Lives", .text = "MyText", .font = "Instruction"},
            TextRow{.className = "Prayer", .name = "prayers", .text = "MyText", .font = "Instruction"},
            TextRow{.className = "RapidfireClass", .name = "rapidfire", .text = "MyText", .font = "Instruction"},
        };
        level.rows[1] = {
            TextRow{.className = "HPfeedbackClass", .name = "HPfeedback", .text = "HP +1 !!", .font = "Instruction",
                    .position = {-300.0f, 500.0f}},
            TextRow{.className = "HPfeedbackClass", .name = "Lifefeed", .text = "Life +1 !!", .font = "Instruction",
                    .position = {-300.0f, 500.0f}},
            TextRow{.className = "HPmaxfeedbackClass", .name = "HPmax", .text = "HP MAX !!", .font = "Instruction",
                    .position = {-300.0f, 500.0f}},
        };
        auto* factory = MARROW_NEW PlayTest::TestLevelFactory();
        factory->AddLevel(level);
        return factory;
    }
}

// Each line shows its label and the run variable of this frame, with a minus
// sign below zero, also while the game is paused.
TEST_F(ScreensHud, TheLinesShowTheRunVariables)
{
    PlayTest::Session play(MakeFactory(), 0);
    play.Step();
    EXPECT_EQ(PlayTest::TextOf(play, "Gold"), "Gold: 0");
    EXPECT_EQ(PlayTest::TextOf(play, "Lives"), "Lives: 2");

    MyGame& game = play.Game();
    game.gold = 123;
    game.hp = 5;
    game.lives = -1;
    game.prayers = 2;
    game.rapidfires = 7;
    game.paused = true;
    play.Step();
    EXPECT_EQ(PlayTest::TextOf(play, "Gold"), "Gold: 123");
    EXPECT_EQ(PlayTest::TextOf(play, "HP"), "HP: 5");
    EXPECT_EQ(PlayTest::TextOf(play, "Lives"), "Lives: -1");
    EXPECT_EQ(PlayTest::TextOf(play, "prayers"), "Prayer(Key2): 2");
    EXPECT_EQ(PlayTest::TextOf(play, "rapidfire"), "Rapidfire (Key1): 7");
}

// A pop-up moved to a positive x goes back to its parking spot once it has
// stood there for a second; a second move does not lengthen that second; at
// x 0 or less it stays.
TEST_F(ScreensHud, APopUpGoesBackAfterASecondInView)
{
    PlayTest::Session play(MakeFactory(), 0);
    play.Step();
    auto* hp = play.Find<HPfeedbackClass>("HPfeedback");
    auto* life = play.Find<HPfeedbackClass>("Lifefeed");
    auto* max = play.Find<HPmaxfeedbackClass>("HPmax");
    ASSERT_NE(hp, nullptr);
    ASSERT_NE(life, nullptr);
    ASSERT_NE(max, nullptr);
    // The first update parks them.
    auto expectAt = [](const Marrowgate::GameObject& o, float x, float y) {
        EXPECT_EQ(o.GetPositionX(), x) << PlayTest::Str(o.GetName());
        EXPECT_EQ(o.GetPositionY(), y) << PlayTest::Str(o.GetName());
    };
    expectAt(*hp, -200.0f, 300.0f);
    expectAt(*life, -200.0f, 300.0f);
    expectAt(*max, -150.0f, 200.0f);
    // Well past the first second in "VISIBLE".
    play.Step(90);

    Brevonia::MoveWithoutSweep(*hp, 100.0f, 50.0f);
    Brevonia::MoveWithoutSweep(*max, 100.0f, 50.0f);
    Brevonia::MoveWithoutSweep(*life, -40.0f, 50.0f);
    play.Step(30);
    Brevonia::MoveWithoutSweep(*max, 120.0f, 60.0f);
    play.Step(25);
    expectAt(*hp, 100.0f, 50.0f);
    expectAt(*max, 120.0f, 60.0f);
    play.Step(10);
    expectAt(*hp, -200.0f, 300.0f);
    expectAt(*max, -150.0f, 200.0f);
    play.Step(200);
    expectAt(*life, -40.0f, 50.0f);

    // Parked again, it waits for the next pickup.
    play.Step(90);
    Brevonia::MoveWithoutSweep(*hp, 10.0f, 0.0f);
    play.Step(50);
    expectAt(*hp, 10.0f, 0.0f);
    play.Step(20);
    expectAt(*hp, -200.0f, 300.0f);
}
