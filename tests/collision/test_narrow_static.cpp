// Swept tests of a moving object against static segments and circles, and
// the tests of idle objects against them. Expected values worked out by hand.

#include "narrow_fixture.h"

#include "Collision_CollisionId.h"

#include <cmath>

using namespace NarrowTest;
using Collision2D::kNoShapeUserId;

namespace
{

const std::uint8_t kStaticLayer = 3;

// A floor from left to right: its face (left normal) points up.
auto Floor(float y, int userId = 40) { return StaticSegment({-10.0f, y}, {10.0f, y}, userId, 5); }

// An object whose bottom runs from right to left: its face points down.
Body& WithBottom(Body& body) { return body.Segment({1.0f, 0.0f}, {-1.0f, 0.0f}, 7); }

} // namespace

TEST(NarrowStaticSegment, FallingSegmentHitsFloorInTheSubStepOfTheCrossing)
{
    // 16 units down: 16 sub-steps of one unit; the bottom crosses y = 0.5
    // half way through sub-step 10.
    Body body;
    WithBottom(body).Move({0.0f, 10.0f}, {0.0f, -6.0f});
    ASSERT_EQ(body.object.subStepCount, 16);
    auto floor = Floor(0.5f);

    body.object.SweepStaticLineSegment(floor.get(), &kStaticLayer);

    auto& results = body.Results();
    ASSERT_EQ(results.currentLineSegmentsNumber, 1);
    const auto& hit = results.lineSegments[0];
    EXPECT_EQ(hit.numberOfIntersectedPoints, 2);
    ExpectPoint(hit.contactPoint[0], 1.0f, 0.5f, "end A crossing");
    ExpectPoint(hit.contactPoint[1], -1.0f, 0.5f, "end B crossing");
    ExpectPoint(hit.normal[0], 0.0f, 1.0f, "normal 0");
    ExpectPoint(hit.normal[1], 0.0f, 1.0f, "normal 1");
    EXPECT_NEAR(hit.penetrationDistance, 6.5f, kTolerance);  // from (1, -6) up to the floor
    // Time 9/16 + 0.5/16: the object's origin at y = 0.5.
    ExpectPoint(hit.contactPosition, 0.0f, 0.5f, "contact position");
    EXPECT_EQ(hit.contactOrientation, 0.0f);
    EXPECT_EQ(hit.myLineSegmentUserId[0], 7);
    EXPECT_EQ(hit.myLineSegmentUserId[1], 7);
    EXPECT_EQ(hit.myCircleUserId[0], kNoShapeUserId);
    EXPECT_EQ(hit.userId, 40u);
    EXPECT_EQ(hit.id, static_cast<std::int32_t>(Collision2D::EncodeCollisionId(
                          static_cast<std::uint32_t>(floor->GetId()) + 3535, kStaticLayer, 5)));
    // The test stopped in sub-step 10: the sub-step position is its end.
    ExpectPoint(body.object.subStepPosition, 0.0f, 0.0f, "sub-step position");
}

TEST(NarrowStaticSegment, OneSidedAndMissingPathsRecordNothing)
{
    struct Case
    {
        const char* name;
        Point2D from;
        Point2D to;
    };
    const Case cases[] = {
        {"rising into the floor from below", {0.0f, -5.0f}, {0.0f, 5.0f}},
        {"falling beside the floor", {30.0f, 10.0f}, {30.0f, -6.0f}},
        {"stopping above the floor", {0.0f, 10.0f}, {0.0f, 1.0f}},
        {"sliding along above the floor", {0.0f, 1.0f}, {5.0f, 1.0f}},
    };
    for (const Case& c : cases)
    {
        Body body;
        WithBottom(body).Move(c.from, c.to);
        auto floor = Floor(0.5f);
        body.object.SweepStaticLineSegment(floor.get(), &kStaticLayer);
        EXPECT_EQ(body.Results().currentLineSegmentsNumber, 0) << c.name;
    }
}

TEST(NarrowStaticSegment, FastObjectAtTheSubStepCapDoesNotPassThroughAThinFloor)
{
    // Speeds up to and beyond the cap of 20 sub-steps: every sub-step is
    // swept as a whole, so the floor is met whatever the length of a sub-step.
    const float drops[] = {19.6f, 100.0f, 1000.0f};
    for (float drop : drops)
    {
        Body body;
        WithBottom(body).Move({0.0f, drop * 0.5f}, {0.0f, -drop * 0.5f});
        EXPECT_EQ(body.object.subStepCount, 20) << drop;
        auto floor = Floor(0.25f);
        body.object.SweepStaticLineSegment(floor.get(), &kStaticLayer);
        ASSERT_EQ(body.Results().currentLineSegmentsNumber, 1) << drop;
        const auto& hit = body.Results().lineSegments[0];
        // The origin (the bottom) was at the floor when it touched.
        EXPECT_NEAR(hit.contactPosition.y, 0.25f, drop * 1e-5f) << drop;
        EXPECT_EQ(hit.numberOfIntersectedPoints, 2) << drop;
    }
}

TEST(NarrowStaticSegment, EndPointsJustBehindTheFaceGiveRestingContacts)
{
    // The bottom lies 0.1 below the floor's face and slides sideways: both
    // end points give a resting contact at fraction 0 of equal depth.
    Body body;
    WithBottom(body).Move({0.0f, 0.4f}, {1.0f, 0.4f}, 0.0f, 0.0f, 0.25f);
    auto floor = Floor(0.5f);
    body.object.SweepStaticLineSegment(floor.get(), &kStaticLayer);
    ASSERT_EQ(body.Results().currentLineSegmentsNumber, 1);
    const auto& hit = body.Results().lineSegments[0];
    EXPECT_EQ(hit.numberOfIntersectedPoints, 2);
    ExpectPoint(hit.contactPoint[0], 1.0f, 0.5f, "end A foot");
    ExpectPoint(hit.contactPoint[1], -1.0f, 0.5f, "end B foot");
    ExpectPoint(hit.normal[0], 0.0f, 1.0f, "normal");
    EXPECT_NEAR(hit.penetrationDistance, 0.1f, kTolerance);
    ExpectPoint(hit.contactPosition, 0.0f, 0.4f, "fraction 0: the old position");

    // Deeper than the collision thickness: nothing.
    Body deep;
    WithBottom(deep).Move({0.0f, 0.4f}, {1.0f, 0.4f}, 0.0f, 0.0f, 0.05f);
    deep.object.SweepStaticLineSegment(floor.get(), &kStaticLayer);
    EXPECT_EQ(deep.Results().currentLineSegmentsNumber, 0);
}

TEST(NarrowStaticSegment, ParallelAndCollinearSegments)
{
    // A top surface (face up) sliding along the floor's own line: both ends
    // are collinear and inside the floor, two immediate contacts at fraction 1.
    Body onLine;
    onLine.Segment({-1.0f, 0.0f}, {1.0f, 0.0f}, 9).Move({0.0f, 0.0f}, {1.0f, 0.0f});
    auto floor = Floor(0.0f);
    onLine.object.SweepStaticLineSegment(floor.get(), &kStaticLayer);
    ASSERT_EQ(onLine.Results().currentLineSegmentsNumber, 1);
    const auto& hit = onLine.Results().lineSegments[0];
    EXPECT_EQ(hit.numberOfIntersectedPoints, 2);
    ExpectPoint(hit.contactPoint[0], 0.0f, 0.0f, "end A at the sub-step end");
    ExpectPoint(hit.contactPoint[1], 2.0f, 0.0f, "end B at the sub-step end");
    ExpectPoint(hit.contactPosition, 1.0f, 0.0f, "fraction 1: the current position");

    // On the floor's line but beyond its end: collinear and disjoint, nothing.
    Body beyond;
    beyond.Segment({-1.0f, 0.0f}, {1.0f, 0.0f}, 9).Move({20.0f, 0.0f}, {21.0f, 0.0f});
    beyond.object.SweepStaticLineSegment(floor.get(), &kStaticLayer);
    EXPECT_EQ(beyond.Results().currentLineSegmentsNumber, 0);

    // Parallel and a hair above the line: the path never meets the floor.
    Body above;
    above.Segment({-1.0f, 0.0f}, {1.0f, 0.0f}, 9).Move({0.0f, 0.0004f}, {1.0f, 0.0004f});
    above.object.SweepStaticLineSegment(floor.get(), &kStaticLayer);
    EXPECT_EQ(above.Results().currentLineSegmentsNumber, 0);
}

TEST(NarrowStaticSegment, FallingCircleLandsOnTheFloor)
{
    // A circle of radius 1 falls 4 units onto a floor at 0.5: its lowest
    // point crosses the floor half way through sub-step 3.
    Body body;
    body.Circle({0.0f, 0.0f}, 1.0f, 11).Move({0.0f, 4.0f}, {0.0f, 0.0f});
    auto floor = Floor(0.5f);
    body.object.SweepStaticLineSegment(floor.get(), &kStaticLayer);
    ASSERT_EQ(body.Results().currentLineSegmentsNumber, 1);
    const auto& hit = body.Results().lineSegments[0];
    EXPECT_EQ(hit.numberOfIntersectedPoints, 1);
    ExpectPoint(hit.contactPoint[0], 0.0f, 0.5f, "contact");
    ExpectPoint(hit.normal[0], 0.0f, 1.0f, "normal");
    EXPECT_NEAR(hit.penetrationDistance, 1.5f, kTolerance);  // lowest point at -1 at the end
    ExpectPoint(hit.contactPosition, 0.0f, 1.5f, "centre when touching");
    EXPECT_EQ(hit.myCircleUserId[0], 11);
    EXPECT_EQ(hit.myLineSegmentUserId[0], kNoShapeUserId);
}

TEST(NarrowStaticSegment, TwoFloorsGiveTwoEntries)
{
    Body body;
    WithBottom(body).Move({0.0f, 10.0f}, {0.0f, -6.0f});
    auto upper = Floor(0.5f, 1);
    auto lower = Floor(-3.0f, 2);
    body.object.SweepStaticLineSegment(upper.get(), &kStaticLayer);
    body.object.SweepStaticLineSegment(lower.get(), &kStaticLayer);
    ASSERT_EQ(body.Results().currentLineSegmentsNumber, 2);
    EXPECT_EQ(body.Results().lineSegments[0].userId, 1u);
    EXPECT_EQ(body.Results().lineSegments[1].userId, 2u);
    EXPECT_NE(body.Results().lineSegments[0].id, body.Results().lineSegments[1].id);
}

TEST(NarrowStaticCircle, CircleFallingOntoStaticCircle)
{
    // Centres on one vertical line: the touch is the top of the static
    // circle, the normal points straight up, fraction (K - R - r) / X.
    Body body;
    body.Circle({0.0f, 0.0f}, 1.0f, 11).Move({0.0f, 10.0f}, {0.0f, -6.0f});
    auto rock = StaticCircle({0.0f, 0.0f}, 1.5f, 60, 2);
    body.object.SweepStaticCircle(rock.get(), &kStaticLayer);
    ASSERT_EQ(body.Results().currentCirclesNumber, 1);
    const auto& hit = body.Results().circles[0];
    EXPECT_EQ(hit.numberOfIntersectedPoints, 1);
    ExpectPoint(hit.contactPoint[0], 0.0f, 1.5f, "top of the static circle");
    ExpectPoint(hit.normal[0], 0.0f, 1.0f, "normal");
    EXPECT_NEAR(hit.penetrationDistance, 8.5f, kTolerance);
    ExpectPoint(hit.contactPosition, 0.0f, 2.5f, "centre at the touch");
    EXPECT_EQ(hit.myCircleUserId[0], 11);
    EXPECT_EQ(hit.userId, 60u);
    EXPECT_EQ(hit.id, static_cast<std::int32_t>(Collision2D::EncodeCollisionId(
                          static_cast<std::uint32_t>(rock->GetId()) + 535, kStaticLayer, 2)));
}

TEST(NarrowStaticCircle, CircleCases)
{
    struct Case
    {
        const char* name;
        Point2D from;
        Point2D to;
        float thickness;
        bool recorded;
    };
    const Case cases[] = {
        {"passing just outside the reach", {2.5001f, 10.0f}, {2.5001f, -10.0f}, 0.25f, false},
        {"passing just inside the reach", {2.4f, 10.0f}, {2.4f, -10.0f}, 0.25f, true},
        {"moving away while overlapping deeply", {0.0f, 1.0f}, {0.0f, 5.0f}, 10.0f, false},
        {"overlapping deeper than the thickness", {0.0f, 2.4f}, {0.0f, 1.4f}, 0.05f, false},
    };
    for (const Case& c : cases)
    {
        Body body;
        body.Circle({0.0f, 0.0f}, 1.0f, 11).Move(c.from, c.to, 0.0f, 0.0f, c.thickness);
        auto rock = StaticCircle({0.0f, 0.0f}, 1.5f, 60);
        body.object.SweepStaticCircle(rock.get(), &kStaticLayer);
        EXPECT_EQ(body.Results().currentCirclesNumber, c.recorded ? 1 : 0) << c.name;
    }
}

TEST(NarrowStaticCircle, ShallowOverlapIsARestingContact)
{
    Body body;
    body.Circle({0.0f, 0.0f}, 1.0f, 11).Move({0.0f, 2.4f}, {0.0f, 1.4f}, 0.0f, 0.0f, 0.25f);
    auto rock = StaticCircle({0.0f, 0.0f}, 1.5f, 60);
    body.object.SweepStaticCircle(rock.get(), &kStaticLayer);
    ASSERT_EQ(body.Results().currentCirclesNumber, 1);
    const auto& hit = body.Results().circles[0];
    ExpectPoint(hit.contactPoint[0], 0.0f, 1.5f, "on the static circle");
    ExpectPoint(hit.normal[0], 0.0f, 1.0f, "normal");
    EXPECT_NEAR(hit.penetrationDistance, 0.1f, kTolerance);  // measured from the old centre
    ExpectPoint(hit.contactPosition, 0.0f, 2.4f, "fraction 0");
}

TEST(NarrowStaticCircle, SegmentOntoStaticCircle)
{
    struct Case
    {
        const char* name;
        Point2D from;
        Point2D to;
        Point2D point;
        float penetration;
        Point2D position;
    };
    // The bottom (face down) falls onto the top of a unit circle at the origin.
    const Case cases[] = {
        // Tangent at the end of the only sub-step: fraction 1, the foot point.
        {"tangent at the end", {0.0f, 2.0f}, {0.0f, 1.0f}, {0.0f, 1.0f}, 0.0f, {0.0f, 1.0f}},
        // The foot enters the circle: fraction (X - Z) / X = 0.6.
        {"interior crossing", {0.0f, 1.6f}, {0.0f, 0.6f}, {0.0f, 1.0f}, 0.4f, {0.0f, 1.0f}},
    };
    for (const Case& c : cases)
    {
        Body body;
        WithBottom(body).Move(c.from, c.to);
        ASSERT_EQ(body.object.subStepCount, 1) << c.name;
        auto rock = StaticCircle({0.0f, 0.0f}, 1.0f, 60);
        body.object.SweepStaticCircle(rock.get(), &kStaticLayer);
        ASSERT_EQ(body.Results().currentCirclesNumber, 1) << c.name;
        const auto& hit = body.Results().circles[0];
        ExpectPoint(hit.contactPoint[0], c.point.x, c.point.y, c.name);
        ExpectPoint(hit.normal[0], 0.0f, 1.0f, c.name);
        EXPECT_NEAR(hit.penetrationDistance, c.penetration, kTolerance) << c.name;
        ExpectPoint(hit.contactPosition, c.position.x, c.position.y, c.name);
        EXPECT_EQ(hit.myLineSegmentUserId[0], 7) << c.name;
    }
}

TEST(NarrowStaticCircle, SegmentRisingFromInsideIsNotCaught)
{
    // The segment's face points down; moving up it leads with its back.
    Body body;
    WithBottom(body).Move({0.0f, 0.6f}, {0.0f, 1.6f});
    auto rock = StaticCircle({0.0f, 0.0f}, 1.0f, 60);
    body.object.SweepStaticCircle(rock.get(), &kStaticLayer);
    EXPECT_EQ(body.Results().currentCirclesNumber, 0);
}

// A point of the object that does not move (the pivot it turns about) and
// lies exactly on the static circle: its contact has a defined fraction (0),
// so the entry holds the point and the object's pose at the start of the step.
TEST(NarrowStaticCircle, PivotOnTheCircleTouchesAtTheStart)
{
    Body body;
    body.Segment({0.0f, 0.0f}, {2.0f, 0.0f}, 7).Move({1.0f, 0.0f}, {1.0f, 0.0f}, 0.0f, 10.0f);
    auto rock = StaticCircle({0.0f, 0.0f}, 1.0f, 60);
    body.object.SweepStaticCircle(rock.get(), &kStaticLayer);
    ASSERT_EQ(body.Results().currentCirclesNumber, 1);
    const auto& hit = body.Results().circles[0];
    EXPECT_EQ(hit.numberOfIntersectedPoints, 1);
    ExpectPoint(hit.contactPoint[0], 1.0f, 0.0f, "the pivot");
    ExpectPoint(hit.normal[0], 1.0f, 0.0f, "out of the circle");
    EXPECT_EQ(hit.penetrationDistance, 0.0f);
    ExpectPoint(hit.contactPosition, 1.0f, 0.0f, "pose at the start");
    EXPECT_EQ(hit.contactOrientation, 0.0f);
}

// A circle whose centre does not move (the object only turns) and overlaps a
// static circle: a resting contact with finite values, not a foot point that
// was never computed.
TEST(NarrowStaticCircle, TurningCircleWithoutPathRestsOnTheStaticCircle)
{
    Body body;
    body.Circle({0.0f, 0.0f}, 1.0f, 11).Move({0.0f, 0.0f}, {0.0f, 0.0f}, 0.0f, 10.0f, 0.25f);
    auto rock = StaticCircle({1.9f, 0.0f}, 1.0f, 60);
    body.object.SweepStaticCircle(rock.get(), &kStaticLayer);
    ASSERT_EQ(body.Results().currentCirclesNumber, 1);
    const auto& hit = body.Results().circles[0];
    ExpectPoint(hit.contactPoint[0], 0.9f, 0.0f, "on the static circle");
    ExpectPoint(hit.normal[0], -1.0f, 0.0f, "towards the turning circle");
    EXPECT_NEAR(hit.penetrationDistance, 0.1f, kTolerance);
    ExpectPoint(hit.contactPosition, 0.0f, 0.0f, "start of the step");
}

TEST(NarrowIdleStatic, CrateStandingOnTheFloor)
{
    // An idle crate whose bottom lies across a sloping floor: one crossing
    // point, the floor's normal, penetration 0, the crate's position.
    Body body;
    body.Segment({-1.0f, -1.0f}, {1.0f, -1.0f}, 7).Stay({0.0f, 1.0f});
    auto slope = StaticSegment({-4.0f, -4.0f}, {4.0f, 4.0f}, 40);
    body.object.TestStaticLineSegment(slope.get(), &kStaticLayer);
    ASSERT_EQ(body.Results().currentLineSegmentsNumber, 1);
    const auto& hit = body.Results().lineSegments[0];
    EXPECT_EQ(hit.numberOfIntersectedPoints, 1);
    ExpectPoint(hit.contactPoint[0], 0.0f, 0.0f, "crossing");
    const float h = std::sqrt(0.5f);
    ExpectPoint(hit.normal[0], -h, h, "floor's left normal");
    EXPECT_EQ(hit.penetrationDistance, 0.0f);
    ExpectPoint(hit.contactPosition, 0.0f, 1.0f, "the crate's position");
    EXPECT_EQ(hit.myLineSegmentUserId[0], 7);
    EXPECT_EQ(hit.userId, 40u);
}

TEST(NarrowIdleStatic, SegmentLyingOnTheFloorGivesTheOverlap)
{
    Body body;
    body.Segment({-1.0f, 0.0f}, {1.0f, 0.0f}, 7).Stay({9.5f, 0.0f});
    auto floor = Floor(0.0f);
    body.object.TestStaticLineSegment(floor.get(), &kStaticLayer);
    ASSERT_EQ(body.Results().currentLineSegmentsNumber, 1);
    const auto& hit = body.Results().lineSegments[0];
    EXPECT_EQ(hit.numberOfIntersectedPoints, 2);
    EXPECT_NEAR(hit.contactPoint[0].x, 8.5f, kTolerance);
    EXPECT_NEAR(hit.contactPoint[1].x, 10.0f, kTolerance);
}

TEST(NarrowIdleStatic, CirclesAgainstAStaticCircle)
{
    struct Case
    {
        const char* name;
        Point2D centre;
        float radius;
        int points;
    };
    const Case cases[] = {
        {"wholly inside", {0.2f, 0.0f}, 0.5f, 0},
        {"containing it", {0.0f, 0.0f}, 5.0f, 0},
        {"touching from outside", {3.0f, 0.0f}, 1.0f, 1},
        {"touching from inside", {1.0f, 0.0f}, 1.0f, 1},
        {"crossing", {2.5f, 0.0f}, 1.0f, 2},
    };
    for (const Case& c : cases)
    {
        Body body;
        body.Circle({0.0f, 0.0f}, c.radius, 11).Stay(c.centre);
        auto rock = StaticCircle({0.0f, 0.0f}, 2.0f, 60);
        body.object.TestStaticCircle(rock.get(), &kStaticLayer);
        if (c.points == 0)
        {
            EXPECT_EQ(body.Results().currentCirclesNumber, 0) << c.name;
            continue;
        }
        ASSERT_EQ(body.Results().currentCirclesNumber, 1) << c.name;
        const auto& hit = body.Results().circles[0];
        EXPECT_EQ(hit.numberOfIntersectedPoints, c.points) << c.name;
        // From the static centre towards the object's centre in the world.
        ExpectPoint(hit.normal[0], 1.0f, 0.0f, c.name);
        EXPECT_EQ(hit.myCircleUserId[0], 11) << c.name;
    }
}

TEST(NarrowIdleStatic, TurnedSegmentOnAStaticCircleUsesItsWorldNormal)
{
    // The object is turned by 90 degrees: its segment runs up in the world,
    // so the normal (the segment's back) points along +x.
    Body body;
    body.Segment({-2.0f, 0.0f}, {2.0f, 0.0f}, 7).Stay({0.0f, 0.0f}, 90.0f);
    auto rock = StaticCircle({0.0f, 0.0f}, 1.0f, 60);
    body.object.TestStaticCircle(rock.get(), &kStaticLayer);
    ASSERT_EQ(body.Results().currentCirclesNumber, 1);
    const auto& hit = body.Results().circles[0];
    EXPECT_EQ(hit.numberOfIntersectedPoints, 2);
    ExpectPoint(hit.normal[0], 1.0f, 0.0f, "world right normal");
    ExpectPoint(hit.normal[1], 1.0f, 0.0f, "world right normal");
}

TEST(NarrowIdleStatic, ContactsBeyondFourOverwriteTheLastSlot)
{
    // Five segments of the object cross the floor: segments before circles,
    // in frame order, the fifth taking the fourth slot.
    Body body;
    for (int k = 0; k < 5; ++k)
    {
        const float x = static_cast<float>(k);
        body.Segment({x, -1.0f}, {x, 1.0f}, 100 + k);
    }
    body.Stay({0.0f, 0.0f});
    auto floor = Floor(0.0f);
    body.object.TestStaticLineSegment(floor.get(), &kStaticLayer);
    ASSERT_EQ(body.Results().currentLineSegmentsNumber, 1);
    const auto& hit = body.Results().lineSegments[0];
    EXPECT_EQ(hit.numberOfIntersectedPoints, 4);
    const int expected[4] = {100, 101, 102, 104};
    for (int k = 0; k < 4; ++k)
        EXPECT_EQ(hit.myLineSegmentUserId[k], expected[k]) << k;
    EXPECT_NEAR(hit.contactPoint[3].x, 4.0f, kTolerance);
}

TEST(NarrowIdleStatic, NothingTouchedCommitsNothing)
{
    Body body;
    body.Segment({-1.0f, 0.0f}, {1.0f, 0.0f}, 7).Circle({0.0f, 0.0f}, 0.5f, 8).Stay({0.0f, 5.0f});
    auto floor = Floor(0.0f);
    auto rock = StaticCircle({0.0f, 0.0f}, 1.0f, 60);
    body.object.TestStaticLineSegment(floor.get(), &kStaticLayer);
    body.object.TestStaticCircle(rock.get(), &kStaticLayer);
    EXPECT_EQ(body.Results().currentLineSegmentsNumber, 0);
    EXPECT_EQ(body.Results().currentCirclesNumber, 0);
}

TEST(NarrowStaticSegment, RestingCirclePenetrationUsesTheRadiusOfTheCurrentFrame)
{
    // The actor's first frame has a larger circle than the frame in use; the
    // depth of a resting circle comes from the circle of the frame in use.
    Collision2D::CollisionFrame large;
    large.SetBoundingRectangle(Collision2D::MarrowRect(2.0f, -2.0f, 2.0f, -2.0f), false);
    large.AddCollisionData(Point2D(0.0f, 0.0f), 2.0f, 11, false);
    Body body;
    body.Circle({0.0f, 0.0f}, 1.0f, 12);
    body.animation.frames.insert(body.animation.frames.begin(), &large);
    body.object.AddCollisionData(&body.actor, 0, 0);
    body.object.SetCurrentCollisionFrame(0, 1, 0, 0);
    body.object.SetCollisionThickness(0.25f);
    body.object.SetOldPosition({0.0f, 0.9f});
    body.object.SetPosition({1.0f, 0.9f});
    body.object.UpdateMotion();

    auto floor = Floor(0.0f);
    body.object.SweepStaticLineSegment(floor.get(), &kStaticLayer);
    ASSERT_EQ(body.Results().currentLineSegmentsNumber, 1);
    const auto& hit = body.Results().lineSegments[0];
    ExpectPoint(hit.contactPoint[0], 0.0f, -0.1f, "lowest point of the circle");
    EXPECT_NEAR(hit.penetrationDistance, 0.1f, kTolerance);
    EXPECT_EQ(hit.myCircleUserId[0], 12);
}
