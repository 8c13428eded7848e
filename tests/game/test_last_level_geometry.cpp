// The final level's static geometry in the real game: where the archer
// stands, where she dies, what holds the parked templates, and whether her
// jump carries her along the level's route. A runner stands in for her: a
// body of her shape, name and collision profile, pushed frame by frame as her
// class pushes her (gravity 100, a one-frame push of 300 per walking key and
// of 2600 for a jump, her horizontal speed divided by 1.41 each frame), in a
// paused game, so that no gameplay class moves anything but the tests.

#include "PlayTest.h"

#include "Brevonia_AnimationSheets_LastLevel.h"
#include "Brevonia_ContentSets_LastLevel.h"
#include "Marrowgate_Layer.h"
#include "Marrowgate_Level.h"
#include "Marrowgate_Sprite.h"
#include "Physics_ConstantForce.h"
#include "Physics_GravityForce.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

using namespace Brevonia::Content;

namespace
{
    // The archer's circle (radius 22, 27 below her centre) ends 49 below it.
    constexpr float Feet = 49.0f;

    Marrowgate::GameObject* Add(PlayTest::Session& play, const SpriteRow& row)
    {
        auto& factory = static_cast<MyLevelFactory&>(*play.Game().GetLevelFactory());
        return BuildSprite(factory, *play.Level()->GetLayer(1), false, row);
    }

    // A platform without a class: it stays where it is put.
    Marrowgate::GameObject* AddPlatform(PlayTest::Session& play, float x, float y)
    {
        return Add(play, SpriteRow{.name = "moveplat", .animations = {&LastLevel::Sheet_movingplatform}, .actor = 10,
                                   .collision = &LastLevel::Profile3, .physics = &LastLevel::RigidBody,
                                   .position = {x, y}});
    }

    class Runner
    {
    public:
        Runner(PlayTest::Session& session)
            : play(session),
              body(*Add(play, SpriteRow{.name = "archer", .animations = {&LastLevel::Sheet_Idle}, .actor = 26,
                                        .collision = &LastLevel::Profile11, .physics = &LastLevel::RigidBody,
                                        .position = {-3000, -3000}}))
        {
        }

        // Standing on the surface at y top, settled.
        void StandOn(float x, float top)
        {
            PlayTest::Place(body, x, top + Feet + 0.5f);
            Idle(20);
        }

        // One frame: walk -1 left, 1 right, 0 not; a jump adds its push and,
        // as her leaving the ground does, a second gravity.
        void Frame(float walk, bool jump)
        {
            body.RemoveAllForces();
            body.AddForce(MARROW_NEW Physics2D::GravityForce(Math::Vector2D(0.0f, -1.0f), 100.0f));
            if (jump)
                body.AddForce(MARROW_NEW Physics2D::GravityForce(Math::Vector2D(0.0f, -1.0f), 100.0f));
            const Math::Vector2D push(300.0f * walk, jump ? 2600.0f : 0.0f);
            if (push.x != 0.0f || push.y != 0.0f)
                body.AddForce(MARROW_NEW Physics2D::ConstantForce(push, 1.0f / 60.0f));
            Math::Vector2D velocity;
            body.GetVelocity(velocity);
            velocity.x = static_cast<float>(velocity.x / static_cast<double>(1.41f));
            body.SetVelocity(velocity);
            play.Step();
        }

        void Idle(int frames)
        {
            for (int i = 0; i < frames; ++i)
                Frame(0.0f, false);
        }

        float X() const { return body.GetPositionX(); }
        float Y() const { return body.GetPositionY(); }
        float Ground() const { return Y() - Feet; }

        PlayTest::Session& play;
        Marrowgate::GameObject& body;
    };

    // The game at the final level, paused.
    struct PausedLevel
    {
        PausedLevel()
        {
            EnterLastLevel(play);
            play.Game().paused = true;
            // The archer herself waits out of the way, where she wakes no
            // enemy and does not close the arena's wall.
            if (auto* archer = play.Find<Marrowgate::Sprite>("archer"))
                PlayTest::Place(*archer, -2500, 1000);
        }
        PlayTest::Session play{MyGame::Level_menu};
    };
}

// Dropped a little above the ground, she comes to rest on it.
TEST_F(PlayTestFixture, LastLevelGroundHoldsTheArcherAlongTheRoute)
{
    PausedLevel level;
    Runner runner(level.play);
    struct Drop
    {
        const char* where;
        float x;
        float ground;
    };
    const Drop drops[] = {
        {"start, on the travelators' footing", 150, 83},
        {"heap of scrap's raised tiles", 1800, 236},
        {"ledge over the pit", 3000, 621},
        {"long low row", 4300, 145},
        {"teleport's ledge", 6150, 348},
        {"shaft's floor", 6600, 53},
        {"band, where the teleport sends her", 980, 1168},
        {"upper floor, the checkpoint's respawn point", 5859, 2037},
        {"upper floor, in the arena", 3000, 2037},
        {"top of the shaft's left side", 6600, 2234},
    };
    for (const Drop& drop : drops)
    {
        SCOPED_TRACE(drop.where);
        PlayTest::Place(runner.body, drop.x, drop.ground + Feet + 60.0f);
        runner.Idle(45);
        EXPECT_NEAR(runner.Ground(), drop.ground, 2.0f);
        EXPECT_NEAR(runner.X(), drop.x, 2.0f);
    }
}

// The pit's bottom is deadly: she loses a life and starts again.
TEST_F(PlayTestFixture, LastLevelPitCostsALife)
{
    PlayTest::Session play(MyGame::Level_menu);
    EnterLastLevel(play);
    MyGame& game = play.Game();
    game.lives = 2;
    auto* archer = play.Find<Marrowgate::Sprite>("archer");
    ASSERT_NE(archer, nullptr);
    PlayTest::Place(*archer, 2200, 40);
    for (int frame = 0; frame < 60 && game.lives == 2; ++frame)
    {
        archer->SetVelocity(Math::Vector2D(0.0f, -20.0f));
        play.Step();
    }
    EXPECT_EQ(game.lives, 1);
    EXPECT_EQ(game.hp, 5);
    EXPECT_EQ(archer->GetPositionX(), 150.0f);
    EXPECT_EQ(archer->GetPositionY(), 150.0f);
}

// The coin and the red herb parked left of the level fall onto shelves and
// stay; an arrow dropped where the arrow template waits falls without
// touching anything (an arrow bursts at its first hit).
TEST_F(PlayTestFixture, LastLevelParkedTemplatesStayPutAndTheArrowFallsFree)
{
    PausedLevel level;
    PlayTest::Session& play = level.play;
    Marrowgate::GameObject* arrow =
        Add(play, SpriteRow{.name = "arrow", .animations = {&LastLevel::Sheet_arrow}, .actor = 27,
                            .collision = &LastLevel::Profile12, .physics = &LastLevel::RigidBody,
                            .position = {-95, 104}});
    arrow->AddForce(MARROW_NEW Physics2D::GravityForce(Math::Vector2D(0.0f, -1.0f), 30.0f));
    for (int frame = 0; frame < 180; ++frame)
    {
        play.Step();
        ASSERT_FALSE(arrow->ObjectInCollision()) << "frame " << frame << " at y " << arrow->GetPositionY();
    }
    EXPECT_LT(arrow->GetPositionY(), -1500.0f);

    auto* gold = play.Find<Marrowgate::Sprite>("gold");
    ASSERT_NE(gold, nullptr);
    EXPECT_NEAR(gold->GetPositionX(), -722.0f, 0.5f);
    EXPECT_NEAR(gold->GetPositionY(), 505.0f + 12.0f, 2.0f);

    Marrowgate::Layer::ObjectList herbs;
    play.Level()->GetLayer(1)->ListGameObjectsByName("redherb", herbs);
    const auto parked = std::find_if(herbs.begin(), herbs.end(),
                                     [](const Marrowgate::GameObject* herb) { return herb->GetPositionX() < 0.0f; });
    ASSERT_NE(parked, herbs.end());
    EXPECT_NEAR((*parked)->GetPositionX(), -156.0f, 0.5f);
    EXPECT_NEAR((*parked)->GetPositionY(), 360.0f + 32.0f, 2.0f);
}

// Her jump rises about 120 and carries her about 190 at a run; every step
// of the route is within it.
TEST_F(PlayTestFixture, LastLevelJumpReachesEveryStepOfTheRoute)
{
    PausedLevel level;
    PlayTest::Session& play = level.play;
    Runner runner(play);

    runner.StandOn(4500, 2037);
    const float standing = runner.Y();
    float highest = standing;
    runner.Frame(0.0f, true);
    for (int frame = 0; frame < 60; ++frame)
    {
        runner.Frame(0.0f, false);
        highest = std::max(highest, runner.Y());
    }
    const float height = highest - standing;
    runner.StandOn(4500, 2037);
    for (int frame = 0; frame < 30; ++frame)
        runner.Frame(1.0f, false);
    const float takeOff = runner.X();
    runner.Frame(1.0f, true);
    int airborne = 0;
    while (runner.Y() > standing + 0.5f && airborne < 120)
    {
        runner.Frame(1.0f, false);
        ++airborne;
    }
    const float length = runner.X() - takeOff;
    std::printf("[ jump ] height %.1f, length at a run %.1f\n", height, length);
    EXPECT_GT(height, 110.0f);
    EXPECT_GT(length, 150.0f);

    // Each hop: standing on one surface, she walks (and jumps at a given
    // frame), then stands still; she must come to rest on the next surface.
    struct Hop
    {
        const char* what;
        float x;
        float ground;
        float walk;
        int walkFrames;
        int jumpAt;  // -1: no jump
        float landing;
        float minX;
        float maxX;
        Math::Point2D platform;  // a platform placed for the hop, or none at (0, 0)
    };
    const Hop hops[] = {
        {"travelators onto the touch platform", 900, 83, 1, 28, -1, 73, 965, 1073, {}},
        {"touch platform onto the first heap", 1510, 73, 1, 26, 3, 141, 1583, 1657, {1500, 58}},
        {"first heap onto its raised tiles", 1600, 141, 1, 35, 2, 236, 1657, 2007, {}},
        {"heap onto the low vertical platform", 2040, 141, 1, 42, 5, 200, 2168, 2276, {}},
        {"high vertical platform onto the ledge", 2250, 580, 1, 49, 3, 621, 2367, 2564, {2222, 565}},
        {"ledge onto its raised tiles", 2500, 621, 1, 35, 5, 693, 2564, 2764, {}},
        {"ledge onto the ignition platform", 3850, 621, 1, 24, -1, 619, 3901, 4009, {}},
        {"high vertical platform onto the ignition platform", 4090, 580, -1, 31, 2, 619, 3901, 4009, {4080, 565}},
        {"ignition platform's end onto the teleport", 6190, 618, 1, 25, -1, 462, 6248, 6399, {6159, 603}},
        {"shaft's floor onto the step", 6650, 53, 1, 23, 2, 131, 6714, 6790, {}},
        {"step onto the shaft's lift", 6720, 131, 1, 29, 1, 205, 6790, 6898, {}},
        {"band's floor onto its lift", 6330, 1168, 1, 35, 5, 1255, 6427, 6535, {}},
        {"band's lift at the top onto the upper floor", 6470, 2025, -1, 40, 2, 2037, 5000, 6430, {6481, 2010}},
        {"shaft's lift at the top onto the shaft's left side", 6830, 2238, -1, 46, 2, 2234, 6545, 6713, {6844, 2223}},
    };
    for (const Hop& hop : hops)
    {
        SCOPED_TRACE(hop.what);
        Marrowgate::GameObject* platform = nullptr;
        if (hop.platform.x != 0.0f)
        {
            platform = AddPlatform(play, hop.platform.x, hop.platform.y);
            play.Step();
        }
        runner.StandOn(hop.x, hop.ground);
        for (int frame = 0; frame < hop.walkFrames; ++frame)
            runner.Frame(hop.walk, frame == hop.jumpAt);
        runner.Idle(40);
        EXPECT_NEAR(runner.Ground(), hop.landing, 3.0f);
        EXPECT_GE(runner.X(), hop.minX);
        EXPECT_LE(runner.X(), hop.maxX);
        if (platform != nullptr)
            PlayTest::Place(*platform, -3000, -3000);
    }
}

// The band's lift rises through the roof's opening with her standing on its
// middle or near either end.
TEST_F(PlayTestFixture, LastLevelLiftCarriesTheArcherThroughTheRoof)
{
    PausedLevel level;
    PlayTest::Session& play = level.play;
    Runner runner(play);
    Marrowgate::GameObject* lift = AddPlatform(play, 6481, 1800);
    play.Step();
    for (float offset : {-38.0f, 0.0f, 38.0f})
    {
        SCOPED_TRACE("offset " + std::to_string(offset));
        PlayTest::Place(*lift, 6481, 1800);
        runner.StandOn(6481 + offset, 1815);
        while (lift->GetPositionY() < 2010.0f)
        {
            lift->SetVelocity(Math::Vector2D(0.0f, 5.0f));
            runner.Frame(0.0f, false);
        }
        lift->SetVelocity(Math::Vector2D(0.0f, 0.0f));
        runner.Idle(20);
        EXPECT_NEAR(runner.Ground(), lift->GetPositionY() + 15.0f, 3.0f);
    }
}

// Pictures of the level with its static geometry drawn over it, for a person
// to check that ground and art line up: build/screenshots/lastlevel_*.png.
TEST_F(PlayTestFixture, LastLevelGeometryPictures)
{
    PausedLevel level;
    PlayTest::Session& play = level.play;
    Marrowgate::Layer* layer = play.Level()->GetLayer(1);
    layer->SetCollisionDataColor(Math::Color(1.0f, 0.2f, 0.9f, 1.0f));
    layer->SetVisibleCollisionData(true);
    auto* archer = play.Find<Marrowgate::Sprite>("archer");
    ASSERT_NE(archer, nullptr);
    struct View
    {
        const char* name;
        float x;
        float y;
    };
    const View views[] = {
        {"start", 512, 320},       {"heaps", 1900, 320},         {"ledges", 2900, 500},
        {"ignition", 3800, 600},   {"low_row", 4700, 320},       {"shaft_foot", 6500, 320},
        {"band_left", 1300, 1400}, {"band_right", 6100, 1500},   {"shaft", 6500, 1000},
        {"upper_right", 6300, 2200}, {"checkpoint", 5600, 2200}, {"arena", 3100, 2200}};
    for (const View& view : views)
    {
        PlayTest::Place(*archer, view.x, view.y);
        play.Step();
        EXPECT_FALSE(play.Screenshot(std::string("lastlevel_") + view.name).empty()) << view.name;
    }
}
