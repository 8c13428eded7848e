#pragma once

// Small play fields for the platform tests: the archer as the game builds
// her (her circle, collision set C11, a rigid body that her own frame gives
// gravity and the pushes of her keys), platforms with the game's collision
// actors and sets, and static segments of level geometry with their user
// ids. The level is the test factory's index 0, so the contact rules of
// "level0" apply: the archer stands on a platform, which does not feel her.

#include "PlayTest.h"

#include "Brevonia_ArcherClass.h"
#include "Brevonia_Gameplay.h"
#include "Marrowgate_Layer.h"
#include "Marrowgate_Level.h"

#include <cmath>
#include <initializer_list>
#include <vector>

namespace PlatformsTest
{
    using namespace Brevonia::Content;

    inline constexpr AnimationSheet Sheet_archer{"Idle.png", 1, 1, {1.0f}};
    inline constexpr AnimationSheet Sheet_moveplat{"movingplatform.png", 1, 1, {1.0f}};
    inline constexpr AnimationSheet Sheet_ignition{"IGNITION.png", 2, 1, {1.0f, 1.0f}};
    inline constexpr AnimationSheet Sheet_travelator{"TRAVELATOR.png", 1, 1, {1.0f}};

    // Actors of the game: the archer's circle, the moving platform's box of
    // segments (top and two inner lines user id 0, sides and bottom 1), the
    // ignition platform's, and the travelator's top.
    constexpr int32_t ArcherActor = 26;
    constexpr int32_t PlatformActor = 10;
    constexpr int32_t IgnitionActor = 54;
    constexpr int32_t TravelatorActor = 28;

    // Her circle (radius 22, 27 below her position) rests on a platform's top
    // edge (15 above its position) with her this far above the platform.
    constexpr float StandingHeight = 27.0f + 22.0f + 15.0f;

    // Speeds per frame at the physics scale 15: a platform's 5 and 8.
    constexpr float Step5 = 5.0f * 15.0f / 60.0f;
    constexpr float Step8 = 8.0f * 15.0f / 60.0f;

    // With her body she falls and stands on what holds her; without one
    // nothing but the test and the platforms move her.
    inline SpriteRow Archer(float x, float y, const PhysicsSet* body = &P1)
    {
        return SpriteRow{.className = "ArcherClass", .name = "archer", .animations = {&Sheet_archer},
                         .actor = ArcherActor, .collision = &C11, .physics = body, .position = {x, y}};
    }

    inline SpriteRow Platform(const char* className, float x, float y)
    {
        const bool ignition = std::string_view(className) == "IgnitionplatClass";
        return SpriteRow{.className = className, .name = "moveplat",
                         .animations = {ignition ? &Sheet_ignition : &Sheet_moveplat},
                         .actor = ignition ? IgnitionActor : PlatformActor, .collision = &C10, .physics = &P1,
                         .playing = false, .position = {x, y}};
    }

    inline SpriteRow Travelator(const char* className, float x, float y)
    {
        return SpriteRow{.className = className, .name = "travelator", .animations = {&Sheet_travelator},
                         .actor = TravelatorActor, .collision = &C6, .position = {x, y}};
    }

    struct Segment
    {
        float x1, y1, x2, y2;
        uint32_t userId;
    };

    // A level of these rows in the play field, with static segments.
    inline PlayTest::TestLevelFactory* Level(std::vector<ContentRow> rows, std::vector<Segment> segments = {})
    {
        auto* factory = MARROW_NEW PlayTest::TestLevelFactory();
        PlayTest::TestLevelFactory::TestLevel level;
        level.shape.layer1Grid = {-1000, -1000, 9000, 4000};
        level.rows[1] = std::move(rows);
        level.afterBuild = [segments](MyLevelFactory& built, Marrowgate::Level&) {
            for (const Segment& s : segments)
                built.layer1->AddStaticLineSegment(Math::Point2D(s.x1, s.y1), Math::Point2D(s.x2, s.y2), 0,
                                                   s.userId);
        };
        factory->AddLevel(level);
        return factory;
    }

    inline Math::Vector2D Velocity(const Marrowgate::GameObject& object)
    {
        Math::Vector2D velocity(0.0f, 0.0f);
        object.GetVelocity(velocity);
        return velocity;
    }

    // Her place relative to the platform's position.
    inline Math::Vector2D Offset(const Marrowgate::GameObject& archer, const Marrowgate::GameObject& platform)
    {
        return Math::Vector2D(archer.GetPositionX() - platform.GetPositionX(),
                              archer.GetPositionY() - platform.GetPositionY());
    }
}
