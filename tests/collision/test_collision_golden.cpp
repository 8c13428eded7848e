// A dense random scene stepped through the engine for 100 steps: a 64-bit
// hash of every object's hits and poses after each step must stay what it
// is, so that work on the step's speed cannot change a single result.

#include "Collision_CollisionEngine.h"
#include "Collision_DynamicObject.h"
#include "Collision_StaticShapes.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <random>
#include <vector>

using namespace Collision2D;

namespace
{

// Running 64-bit hash over values fed in one after another. Each byte is mixed into the result of
// those before it, so the order of the calls and the set of hashed fields are part of the recorded
// constants: adding, dropping or reordering a field changes them even when the engine's results
// stay the same.
struct Hash
{
    std::uint64_t value = 1469598103934665603ull;

    void Bytes(std::uint64_t word)
    {
        for (int i = 0; i < 8; ++i)
        {
            // Bytes are taken by shifting, lowest first, so the byte order of the machine plays no
            // part. The unsigned multiplication below wraps modulo 2 to the power 64, which is
            // well defined.
            value ^= (word >> (8 * i)) & 0xFFu;
            value *= 1099511628211ull;
        }
    }
    void Int(std::int64_t v) { Bytes(static_cast<std::uint64_t>(v)); }
    // The bit pattern is hashed, not a rounded value: a difference in the last bit counts, and so
    // does 0.0 against -0.0.
    void Float(float v) { Bytes(std::bit_cast<std::uint32_t>(v)); }
    void Point(const Math::Vector2D& p)
    {
        Float(p.x);
        Float(p.y);
    }
    void Rectangle(const MarrowRect& r)
    {
        Float(r.left);
        Float(r.right);
        Float(r.top);
        Float(r.bottom);
    }
    void Contact(const COLLISION_C& hit)
    {
        Int(hit.id);
        Point(hit.contactPosition);
        Float(hit.contactOrientation);
        Float(hit.penetrationDistance);
    }
    void Shape(const SHAPE_C& hit)
    {
        Contact(hit);
        Int(hit.numberOfIntersectedPoints);
        Int(hit.userId);
        // The count itself is hashed as it is, but the loop reads at most four points. Entries
        // past the count are left out, so stale points there cannot change the hash.
        const int points = hit.numberOfIntersectedPoints < 4 ? hit.numberOfIntersectedPoints : 4;
        for (int i = 0; i < points; ++i)
        {
            Point(hit.contactPoint[i]);
            Point(hit.normal[i]);
        }
        // All four user ids go in whatever the point count is, so unused ones must hold a fixed
        // reset value for the hash to repeat.
        for (int i = 0; i < 4; ++i)
        {
            Int(hit.myCircleUserId[i]);
            Int(hit.myLineSegmentUserId[i]);
        }
    }
    void Results(const CollisionResults& results)
    {
        // Each list is preceded by its count, so a hit that moves from one list to another changes
        // the hash. The loops run to these counts and not to the vectors' sizes, since a vector
        // can hold records past the current hits.
        Int(results.currentBoundingRectanglesNumber);
        for (int i = 0; i < results.currentBoundingRectanglesNumber; ++i)
        {
            const BRECT_C& hit = results.boundingRectangles[static_cast<std::size_t>(i)];
            Int(hit.id);
            Rectangle(hit.rectangleIntersection);
            Point(hit.contactPosition);
            Float(hit.contactOrientation);
        }
        Int(results.currentDynamicGeometriesNumber);
        for (int i = 0; i < results.currentDynamicGeometriesNumber; ++i)
        {
            const DGEO_C& hit = results.dynamicGeometries[static_cast<std::size_t>(i)];
            Contact(hit);
            Int(hit.currentLineSegmentsNumber);
            for (int k = 0; k < hit.currentLineSegmentsNumber; ++k)
                Shape(hit.lineSegments[static_cast<std::size_t>(k)]);
            Int(hit.currentCirclesNumber);
            for (int k = 0; k < hit.currentCirclesNumber; ++k)
                Shape(hit.circles[static_cast<std::size_t>(k)]);
        }
        Int(results.currentCirclesNumber);
        for (int i = 0; i < results.currentCirclesNumber; ++i)
            Shape(results.circles[static_cast<std::size_t>(i)]);
        Int(results.currentLineSegmentsNumber);
        for (int i = 0; i < results.currentLineSegmentsNumber; ++i)
            Shape(results.lineSegments[static_cast<std::size_t>(i)]);
    }
};

constexpr float kArea = 600.0f;

// Moving objects get a new position each step and Spinning ones a new position and angle. Idle and
// IdleUpdating are left alone by Step and differ in the update-on-idle flag.
enum class Motion
{
    Moving,
    Spinning,
    Idle,
    IdleUpdating,
};

// The pose the scene wants for one object, kept outside the engine. Step advances it and passes it
// on through the id.
struct Mover
{
    CollisionId id = 0;
    Motion motion = Motion::Idle;
    Math::Point2D position;
    Math::Vector2D velocity;
    float angle = 0.0f;
    float spin = 0.0f;
};

struct GoldenScene
{
    CollisionEngine engine;
    CollisionActor ball;
    CollisionActor stick;
    std::vector<Mover> movers;
    std::uint8_t layer = 0;

    static void AddFrame(CollisionActor& actor, bool withSegments)
    {
        auto* animation = new CollisionAnimation();
        auto* frame = new CollisionFrame();
        if (withSegments)
        {
            frame->SetBoundingRectangle(MarrowRect(-12, 12, 12, -12), true);
            frame->AddCollisionData(Math::Point2D(-10, 0), Math::Point2D(10, 0), 21, true);
            frame->AddCollisionData(Math::Point2D(0, -8), Math::Point2D(0, 8), 22, true);
            frame->AddCollisionData(Math::Point2D(10, 0), 3.0f, 23, true);
        }
        else
        {
            frame->SetBoundingRectangle(MarrowRect(-5, 5, 5, -5), true);
            frame->AddCollisionData(Math::Point2D(0, 0), 5.0f, 11, true);
        }
        animation->AddCollisionFrame(frame);
        actor.AddCollisionAnimation(animation);
    }

    GoldenScene()
    {
        // The layer counter is process-wide, so it is reset in case an earlier test left layers
        // behind.
        engine.Clear();
        layer = *engine.AddLayer();
        // The grid comes before the statics, because setting a grid empties its cell lists.
        engine.SetGrid(layer, Math::Point2D(0, 0), static_cast<int>(kArea), static_cast<int>(kArea), 50);
        AddFrame(ball, false);
        AddFrame(stick, true);

        // The seed is fixed and all draws share this one generator, so the order of draws defines
        // the scene: one draw more, or two swapped, changes everything built after it.
        std::mt19937 random(20240611);
        std::uniform_real_distribution<float> place(0.0f, kArea);
        std::uniform_real_distribution<float> turn(-1.0f, 1.0f);
        std::uniform_int_distribution<int> pick(0, 99);
        for (int i = 0; i < 300; ++i)
        {
            const Math::Point2D a(place(random), place(random));
            // The second end lies within 40 of the first on each axis, so segments near the border
            // can reach outside the area.
            const Math::Point2D b(a.x + 40.0f * turn(random), a.y + 40.0f * turn(random));
            auto* segment = new StaticCollisionLineSegment();
            segment->SetLineSegment(new Math::LineSegment2D(a, b));
            segment->SetUserId(1000 + i);
            segment->SetZCollision(static_cast<std::uint8_t>(i % 3));
            engine.AddCollision(segment, layer, Math::Point2D(0, 0));
        }
        for (int i = 0; i < 80; ++i)
        {
            auto* circle = new StaticCollisionCircle();
            // The draw from -1 to 1 gives radii from 4 to 24; a draw of 0 gives 14.
            circle->SetCircle(new Math::Circle2D(Math::Point2D(place(random), place(random)), 4.0f + 10.0f * (turn(random) + 1.0f)));
            circle->SetUserId(2000 + i);
            engine.AddCollision(circle, layer, Math::Point2D(0, 0));
        }
        for (int i = 0; i < 260; ++i)
        {
            Mover mover;
            const int kind = pick(random);
            // Of the values 0 to 99, 50 give Moving, 20 Spinning, 15 Idle and 15 IdleUpdating.
            mover.motion = kind < 50 ? Motion::Moving : kind < 70 ? Motion::Spinning : kind < 85 ? Motion::Idle : Motion::IdleUpdating;
            auto* object = new DynamicObject();
            object->AddCollisionData(pick(random) < 60 ? &ball : &stick, 0, 0);
            object->SetCollisionType(pick(random) < 85 ? 1 : 0);
            object->SetZCollision(static_cast<std::int8_t>(pick(random) % 3));
            // This covers Z 0 to 254, the range a dynamic object's Z can take, and uses 255 draws
            // per object.
            for (int z = 0; z < 255; ++z)
                object->SetCanCollid(z, pick(random) < 90 ? 1 : 0);
            if (mover.motion == Motion::IdleUpdating)
                object->SetUpdateOnIdle(1);
            mover.position = Math::Point2D(place(random), place(random));
            mover.velocity = Math::Vector2D(6.0f * turn(random), 6.0f * turn(random));
            // The spin is drawn for Spinning objects only, so an object's kind also decides how
            // many draws it uses up.
            mover.spin = mover.motion == Motion::Spinning ? 0.3f * turn(random) : 0.0f;
            mover.id = engine.AddCollision(object, layer, mover.position);
            // Done after the object has been placed, so that the jump to its start is not swept as
            // motion in the first step.
            object->ResetMotion();
            movers.push_back(mover);
        }
    }
    ~GoldenScene()
    {
        // The engine's objects point at shapes inside ball and stick, so they are cleared before
        // the two actors give up their contents.
        engine.Clear();
        ball.DestroyContents();
        stick.DestroyContents();
    }

    void Step()
    {
        for (Mover& mover : movers)
        {
            if (mover.motion == Motion::Moving || mover.motion == Motion::Spinning)
            {
                // Velocity is in units per step and is not scaled by the time passed to Update. A
                // position may overshoot the border, and the reversed velocity brings it back: 598
                // + 4 = 602 turns the velocity to -4, and the next step is at 598 again.
                mover.position = mover.position + mover.velocity;
                if (mover.position.x < 0.0f || mover.position.x > kArea)
                    mover.velocity.x = -mover.velocity.x;
                if (mover.position.y < 0.0f || mover.position.y > kArea)
                    mover.velocity.y = -mover.velocity.y;
                engine.SetObjectPosition(mover.id, mover.position);
            }
            if (mover.motion == Motion::Spinning)
            {
                mover.angle += mover.spin;
                engine.SetObjectOrientation(mover.id, mover.angle);
            }
        }
        engine.Update(1.0f / 60.0f);
    }

    // Objects are visited in the order they were created, so equal scenes feed the hash in equal
    // order.
    void HashState(Hash& hash) const
    {
        for (const Mover& mover : movers)
        {
            const DynamicObject* object = engine.GetDynamicObject(mover.id);
            hash.Point(object->GetPosition());
            hash.Point(object->GetOldPosition());
            hash.Float(object->GetOrientation());
            hash.Int(object->moving);
            hash.Int(object->subStepCount);
            hash.Rectangle(object->currentBoundingRectangle);
            hash.Rectangle(object->sweptBoundingRectangle);
            hash.Results(object->results);
        }
    }
};

} // namespace

TEST(CollisionGolden, DenseSceneGivesTheRecordedHitsAndPoses)
{
    GoldenScene scene;
    Hash hash;
    long long hits = 0;
    for (int step = 0; step < 100; ++step)
    {
        scene.Step();
        // The same hash runs on through all steps, so a difference in an early step still shows in
        // the final value.
        scene.HashState(hash);
        for (const Mover& mover : scene.movers)
            hits += scene.engine.ObjectInCollision(mover.id) ? 1 : 0;
    }
    // The scene must be dense enough to exercise every kind of hit.
    EXPECT_GT(hits, 1000);
    EXPECT_EQ(hash.value, 0x11292ab868f0295bull) << std::hex << hash.value << std::dec << " hits " << hits;
}

// The sub-step poses and shapes an object keeps after the step are those of
// its last swept test: the statics' sweeps, which come after the pair tests,
// unless it swept no static.
TEST(CollisionGolden, DenseSceneLeavesTheRecordedSubStepShapes)
{
    GoldenScene scene;
    Hash hash;
    for (int step = 0; step < 100; ++step)
    {
        scene.Step();
        for (const Mover& mover : scene.movers)
        {
            const DynamicObject* object = scene.engine.GetDynamicObject(mover.id);
            hash.Point(object->subStepPosition);
            hash.Rectangle(object->subStepBoundingRectangle);
            // The whole list is hashed without its length. Each actor has one frame, so the lists
            // match it: two segments and a circle for the stick, one circle and no segment for the
            // ball.
            for (const Math::LineSegment2D& segment : object->subStepLineSegments)
            {
                hash.Point(segment.pointA);
                hash.Point(segment.pointB);
            }
            for (const Math::Circle2D& circle : object->subStepCircles)
            {
                hash.Point(circle.center);
                hash.Float(circle.radius);
            }
        }
    }
    EXPECT_EQ(hash.value, 0x973133c15c1b1576ull) << std::hex << hash.value;
}
