#include "test_pickups_level.h"

#include "Brevonia_FirstLevelClass.h"
#include "Brevonia_LastlevelClass.h"
#include "Brevonia_SecondLevelClass.h"
#include "Marrowgate_Sprite.h"
#include "Marrowgate_Text.h"

#include <gtest/gtest.h>

using namespace PickupsLevel;

namespace
{
    // What each kind gives, and whether an arrow takes it.
    struct PickupCase
    {
        const char* name;
        int32_t MyGame::*runVariable;
        int32_t gain;
        bool takenByArrow;
    };

    constexpr PickupCase pickupCases[] = {
        {"gold", &MyGame::gold, 1, false},
        {"goldchunk", &MyGame::gold, 5, false},
        {"herb", &MyGame::hp, 1, true},
        {"redherb", &MyGame::lives, 1, true},
        {"quiver", &MyGame::rapidfires, 1, true},
        {"prayer", &MyGame::prayers, 1, true},
    };

    // The archer and an arrow out of the way, the pickups, the pop-ups; one
    // frame played.
    struct PickupPlay
    {
        explicit PickupPlay(std::vector<ContentRow> pickups) : play(MakeFactory(WithTakers(std::move(pickups))), 0)
        {
            play.Step();
            archer = play.Find("archer");
            arrow = play.Find("arrow");
        }

        static std::vector<ContentRow> WithTakers(std::vector<ContentRow> pickups)
        {
            std::vector<ContentRow> rows{Archer({-2000, 500}), Arrow({-2000, 1500})};
            rows.insert(rows.end(), pickups.begin(), pickups.end());
            for (const char* popUp : {"HPfeedback", "HPmax", "Lifefeed"})
                rows.push_back(PopUp(popUp));
            return rows;
        }

        PlayTest::Session play;
        Marrowgate::GameObject* archer = nullptr;
        Marrowgate::GameObject* arrow = nullptr;
    };

    // One of each kind in a row along y = 500.
    std::vector<ContentRow> OneOfEach()
    {
        return {
            Solid("GoldClass", "gold", {0, 500}, PickupSheet_GoldBar),
            Solid("GoldchunkClass", "goldchunk", {200, 500}, PickupSheet_Goldchunk),
            Solid("HerbClass", "herb", {400, 500}, PickupSheet_Herb),
            Solid("RedherbClass", "redherb", {600, 500}, PickupSheet_Redherb),
            Solid("QuiverClass", "quiver", {800, 500}, PickupSheet_Quiver),
            Solid("PrayerClass", "prayer", {1000, 500}, PickupSheet_Prayer),
        };
    }

    // Moves whoever takes pickups 10 units above the one named name, lets
    // two frames pass (one collision step, one update), then moves it back.
    void Visit(PlayTest::Session& play, Marrowgate::GameObject& taker, const char* name)
    {
        Marrowgate::GameObject* pickup = play.Find(name);
        ASSERT_NE(pickup, nullptr) << name;
        const Math::Point2D home = taker.GetPosition();
        Place(taker, pickup->GetPositionX(), pickup->GetPositionY() + 10.0f);
        play.Step(2);
        Place(taker, home.x, home.y);
        play.Step(3);
    }

    // The pop-up stands 30 units above where the archer was.
    void ExpectPopUpAbove(PlayTest::Session& play, const char* name, Math::Point2D archer)
    {
        const auto* popUp = play.Find<Marrowgate::Text>(name);
        ASSERT_NE(popUp, nullptr) << name;
        EXPECT_EQ(popUp->GetPositionX(), archer.x) << name;
        EXPECT_EQ(popUp->GetPositionY(), archer.y + 30.0f) << name;
    }
}

// The archer takes every kind, arrows all but gold: each pickup once, for
// its gain, and a taken pickup is gone. The pop-ups appear above the archer,
// wherever the arrow struck.
TEST_F(PlayTestFixture, PickupsEachKindGivesItsGainOnceToItsTakers)
{
    for (const char* takerName : {"archer", "arrow"})
    {
        SCOPED_TRACE(takerName);
        PickupPlay level(OneOfEach());
        ASSERT_TRUE(level.archer != nullptr && level.arrow != nullptr);
        PlayTest::Session& play = level.play;
        MyGame& game = play.Game();
        game.hp = 3;
        const bool byArrow = std::string(takerName) == "arrow";
        Marrowgate::GameObject& taker = byArrow ? *level.arrow : *level.archer;

        for (const PickupCase& pickup : pickupCases)
        {
            const bool taken = !byArrow || pickup.takenByArrow;
            const int32_t before = game.*pickup.runVariable;
            Visit(play, taker, pickup.name);
            EXPECT_EQ(game.*pickup.runVariable, before + (taken ? pickup.gain : 0)) << pickup.name;
            EXPECT_EQ(play.Find(pickup.name) == nullptr, taken) << pickup.name;
        }
        if (byArrow)
        {
            ExpectPopUpAbove(play, "HPfeedback", level.archer->GetPosition());
            ExpectPopUpAbove(play, "Lifefeed", level.archer->GetPosition());
        }
    }
}

// A herb fills hit points up to 5 only; at 5 an archer's touch still shows
// "HP +1", an arrow's hit "HP max". Red herbs raise lives without limit.
TEST_F(PlayTestFixture, PickupsHerbsStopAtFullHitPointsAndRedHerbsHaveNoLimit)
{
    PickupPlay level({
        Solid("HerbClass", "touched", {0, 500}, PickupSheet_Herb),
        Solid("HerbClass", "shot", {200, 500}, PickupSheet_Herb),
        Solid("RedherbClass", "redherb", {400, 500}, PickupSheet_Redherb),
    });
    ASSERT_TRUE(level.archer != nullptr && level.arrow != nullptr);
    PlayTest::Session& play = level.play;
    Marrowgate::GameObject* archer = level.archer;
    MyGame& game = play.Game();
    game.hp = 5;
    game.lives = 99;

    Visit(play, *level.arrow, "shot");
    EXPECT_EQ(game.hp, 5);
    EXPECT_EQ(play.Find("shot"), nullptr);
    ExpectPopUpAbove(play, "HPmax", archer->GetPosition());

    Visit(play, *archer, "touched");
    EXPECT_EQ(game.hp, 5);
    EXPECT_EQ(play.Find("touched"), nullptr);
    ExpectPopUpAbove(play, "HPfeedback", Math::Point2D(0.0f, 510.0f));

    Visit(play, *archer, "redherb");
    EXPECT_EQ(game.lives, 100);
}

// Touched by the archer and hit by an arrow in the same frame, a pickup
// counts twice; a herb only while hit points stay below 5.
TEST_F(PlayTestFixture, PickupsTouchAndHitInOneFrameCountTwice)
{
    PickupPlay level({
        Solid("QuiverClass", "quiver", {0, 500}, PickupSheet_Quiver),
        Solid("HerbClass", "herb", {400, 500}, PickupSheet_Herb),
    });
    ASSERT_TRUE(level.archer != nullptr && level.arrow != nullptr);
    PlayTest::Session& play = level.play;
    MyGame& game = play.Game();

    struct Case
    {
        const char* name;
        int32_t MyGame::*runVariable;
        int32_t start;
        int32_t expected;
    };
    for (const Case& test : {Case{"quiver", &MyGame::rapidfires, 0, 2}, Case{"herb", &MyGame::hp, 4, 5}})
    {
        game.*test.runVariable = test.start;
        Marrowgate::GameObject* pickup = play.Find(test.name);
        ASSERT_NE(pickup, nullptr) << test.name;
        Place(*level.archer, pickup->GetPositionX() - 10.0f, pickup->GetPositionY());
        Place(*level.arrow, pickup->GetPositionX() + 10.0f, pickup->GetPositionY());
        play.Step(4);
        EXPECT_EQ(game.*test.runVariable, test.expected) << test.name;
        EXPECT_EQ(play.Find(test.name), nullptr) << test.name;
    }
}

// Gold and prayer statues that fall below y = -300 vanish and give nothing;
// herbs fall on.
TEST_F(PlayTestFixture, PickupsFallingOutOfTheLevel)
{
    PlayTest::Session play(MakeFactory({
                               Archer({-2000, 500}),
                               Solid("GoldClass", "gold", {0, -200}, PickupSheet_GoldBar, &P3),
                               Solid("GoldchunkClass", "goldchunk", {200, -200}, PickupSheet_Goldchunk, &P3),
                               Solid("PrayerClass", "prayer", {400, -200}, PickupSheet_Prayer, &P3),
                               Solid("HerbClass", "herb", {600, -200}, PickupSheet_Herb, &P3),
                               Solid("GoldClass", "resting", {800, 500}, PickupSheet_GoldBar),
                           }),
                           0);
    play.Step();
    MyGame& game = play.Game();
    play.Step(120);
    EXPECT_EQ(play.Find("gold"), nullptr);
    EXPECT_EQ(play.Find("goldchunk"), nullptr);
    EXPECT_EQ(play.Find("prayer"), nullptr);
    ASSERT_NE(play.Find("herb"), nullptr);
    EXPECT_LT(play.Find("herb")->GetPositionY(), -300.0f);
    EXPECT_NE(play.Find("resting"), nullptr);
    EXPECT_EQ(game.gold, 0);
    EXPECT_EQ(game.prayers, 0);
}

// A checkpoint keeps its touched look once the archer has been there, and
// the level class respawns her at its point: each playable level class finds
// its checkpoints by name.
TEST_F(PlayTestFixture, PickupsCheckpointsShowTheVisitAndMoveTheRespawn)
{
    struct Case
    {
        const char* levelClass;
        const char* checkpoint;
        Point respawn;
    };
    const Case cases[] = {
        {"FirstLevelClass", "checkpoint", {6578, 521}},
        {"SecondLevelClass", "checkpoint1", {3840, 820}},
        {"SecondLevelClass", "checkpoint2", {5735, 855}},
        {"LastlevelClass", "checkpoint1", {5859, 2206}},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(std::string(test.levelClass) + " " + test.checkpoint);
        SpriteRow checkpoint = Solid("checkpointClass", test.checkpoint, {1000, 1000}, PickupSheet_Checkpoint);
        checkpoint.playing = false;
        PlayTest::Session play(MakeFactory({Archer({0, 1000}), checkpoint}, test.levelClass), 0);
        play.Step();
        auto* archer = play.Find("archer");
        auto* sprite = play.Find<Marrowgate::Sprite>(test.checkpoint);
        ASSERT_NE(archer, nullptr);
        ASSERT_NE(sprite, nullptr);
        play.Step(5);
        EXPECT_EQ(sprite->GetCurrentFrameIndex(), 0u);

        Place(*archer, 1000.0f, 1010.0f);
        play.Step(2);
        Place(*archer, 0.0f, 1000.0f);
        play.Step(5);
        EXPECT_EQ(sprite->GetCurrentFrameIndex(), 1u);

        play.Game().hp = 0;
        play.Step();
        EXPECT_EQ(archer->GetPositionX(), test.respawn.x);
        EXPECT_EQ(archer->GetPositionY(), test.respawn.y);
    }
}
