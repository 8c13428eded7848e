#pragma once

// A dynamic object with one collision frame built by the test, moved from an
// old pose to a current pose and brought up to date as a layer step would.

#include "Collision_CollisionActor.h"
#include "Collision_DynamicObject.h"
#include "Collision_StaticShapes.h"

#include <gtest/gtest.h>

#include <memory>

namespace NarrowTest
{

using Collision2D::DynamicObject;
using Math::Point2D;
using Math::Vector2D;

struct Body
{
    Collision2D::CollisionActor actor;
    Collision2D::CollisionAnimation animation;
    Collision2D::CollisionFrame frame;
    DynamicObject object;

    Body()
    {
        frame.SetBoundingRectangle(Collision2D::MarrowRect(1.0f, -1.0f, 1.0f, -1.0f), false);
        animation.AddCollisionFrame(&frame);
        actor.AddCollisionAnimation(&animation);
    }

    Body& Segment(Point2D a, Point2D b, int userId)
    {
        frame.AddCollisionData(a, b, userId, false);
        return *this;
    }

    Body& Circle(Point2D centre, float radius, int userId)
    {
        frame.AddCollisionData(centre, radius, userId, false);
        return *this;
    }

    // Attaches the frame and runs the start of a step from the old pose to the current pose.
    Body& Move(Point2D from, Point2D to, float angleFrom = 0.0f, float angleTo = 0.0f, float thickness = 0.25f)
    {
        object.AddCollisionData(&actor, 0, 0);
        object.SetCollisionThickness(thickness);
        object.SetCollisionType(1);
        object.SetOldPosition(from);
        object.SetPosition(to);
        object.SetOldOrientation(angleFrom);
        object.SetOrientation(angleTo);
        object.UpdateMotion();
        return *this;
    }

    Body& Stay(Point2D at, float angle = 0.0f, float thickness = 0.25f) { return Move(at, at, angle, angle, thickness); }

    Collision2D::CollisionResults& Results() { return object.GetCollisionResults(); }
    // The DGEO_C record the pair tests fill (the driver counts it, not the tests).
    Collision2D::DGEO_C& Record() { return Results().NextDynamicGeometry(); }
};

inline std::unique_ptr<Collision2D::StaticCollisionLineSegment> StaticSegment(Point2D a, Point2D b, int userId,
                                                                              std::uint8_t z = 0)
{
    auto shape = std::make_unique<Collision2D::StaticCollisionLineSegment>();
    shape->SetLineSegment(new Math::LineSegment2D(a, b));
    shape->SetUserId(userId);
    shape->SetZCollision(z);
    return shape;
}

inline std::unique_ptr<Collision2D::StaticCollisionCircle> StaticCircle(Point2D centre, float radius, int userId,
                                                                        std::uint8_t z = 0)
{
    auto shape = std::make_unique<Collision2D::StaticCollisionCircle>();
    shape->SetCircle(new Math::Circle2D(centre, radius));
    shape->SetUserId(userId);
    shape->SetZCollision(z);
    return shape;
}

constexpr float kTolerance = 1e-4f;

inline void ExpectPoint(const Vector2D& actual, float x, float y, const char* what)
{
    EXPECT_NEAR(actual.x, x, kTolerance) << what;
    EXPECT_NEAR(actual.y, y, kTolerance) << what;
}

} // namespace NarrowTest
