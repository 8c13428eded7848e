// Pair tests between dynamic objects: both moving, one idle, and both idle.
// The sub-step loops below drive the tests the way the pair driver does.

#include "narrow_fixture.h"

#include <cmath>

using namespace NarrowTest;
using Collision2D::kNoShapeUserId;

namespace
{

const std::uint8_t kPairLayer = 1;

struct SweepOutcome
{
    int subStep = 0;  // 0: no hit
    float fractionA = 2.0f;
    float fractionB = 2.0f;
    std::uint8_t hitA = 0;
    std::uint8_t hitB = 0;
};

// Both objects moving: the four sweeps of each sub-step, until one hits.
SweepOutcome SweepMoving(Body& a, Body& b)
{
    SweepOutcome out;
    std::int32_t n = std::max(a.object.subStepCount, b.object.subStepCount);
    const float s = 1.0f / static_cast<float>(n);
    for (int i = 1; i <= n; ++i)
    {
        const float step = static_cast<float>(i);
        out.fractionA = out.fractionB = 2.0f;
        bool hitA = false;
        bool hitB = false;
        auto note = [&] {
            hitA = hitA || out.hitA;
            hitB = hitB || out.hitB;
            out.hitA = out.hitB = 0;
        };
        a.object.SweepLineSegmentsLineSegments(&b.object, &kPairLayer, s, step, &out.fractionA, &out.fractionB, &n,
                                               &out.hitA, &out.hitB);
        note();
        a.object.SweepLineSegmentsCircles(&b.object, &kPairLayer, s, step, &out.fractionA, &out.fractionB, &n,
                                          &out.hitA, &out.hitB);
        note();
        b.object.SweepLineSegmentsCircles(&a.object, &kPairLayer, s, step, &out.fractionB, &out.fractionA, &n,
                                          &out.hitB, &out.hitA);
        note();
        a.object.SweepCirclesCircles(&b.object, &kPairLayer, s, step, &out.fractionA, &out.fractionB, &out.hitA,
                                     &out.hitB);
        note();
        if (hitA || hitB)
        {
            out.subStep = i;
            out.hitA = hitA;
            out.hitB = hitB;
            return out;
        }
    }
    return out;
}

// A moving, B idle: the four idle-partner sweeps share one fraction.
SweepOutcome SweepIdlePartner(Body& a, Body& b)
{
    SweepOutcome out;
    const std::int32_t n = a.object.subStepCount;
    const float s = 1.0f / static_cast<float>(n);
    for (int i = 1; i <= n; ++i)
    {
        const float step = static_cast<float>(i);
        out.fractionA = 2.0f;
        bool hit = a.object.SweepLineSegmentsIdleLineSegments(&b.object, &kPairLayer, s, step, &out.fractionA);
        hit = a.object.SweepLineSegmentsIdleCircles(&b.object, &kPairLayer, s, step, &out.fractionA) || hit;
        hit = a.object.SweepCirclesIdleLineSegments(&b.object, &kPairLayer, s, step, &out.fractionA) || hit;
        hit = a.object.SweepCirclesIdleCircles(&b.object, &kPairLayer, s, step, &out.fractionA) || hit;
        if (hit)
        {
            out.subStep = i;
            out.hitA = 1;
            return out;
        }
    }
    return out;
}

// Both idle: the four tests without sub-steps.
bool TestIdle(Body& a, Body& b)
{
    bool touched = a.object.TestLineSegmentsLineSegments(&b.object, &kPairLayer);
    touched = a.object.TestLineSegmentsCircles(&b.object, &kPairLayer) || touched;
    touched = a.object.TestCirclesLineSegments(&b.object, &kPairLayer) || touched;
    touched = a.object.TestCirclesCircles(&b.object, &kPairLayer) || touched;
    return touched;
}

void ExpectMirror(const Collision2D::SHAPE_C& own, const Collision2D::SHAPE_C& mirror, const char* what)
{
    ASSERT_EQ(mirror.numberOfIntersectedPoints, own.numberOfIntersectedPoints) << what;
    for (int k = 0; k < own.numberOfIntersectedPoints; ++k)
    {
        ExpectPoint(mirror.contactPoint[k], own.contactPoint[k].x, own.contactPoint[k].y, what);
        ExpectPoint(mirror.normal[k], -own.normal[k].x, -own.normal[k].y, what);
    }
    EXPECT_EQ(mirror.penetrationDistance, own.penetrationDistance) << what;
}

} // namespace

TEST(NarrowMovingPair, FallingSegmentMeetsRisingSegment)
{
    // A's bottom (face down) falls 5 units, B's top (face up) rises 2: five
    // sub-steps. In sub-step 5 A's ends start at 0 and B is held at -0.4.
    Body a;
    a.Segment({1.0f, 0.0f}, {-1.0f, 0.0f}, 7).Move({0.0f, 4.0f}, {0.0f, -1.0f});
    Body b;
    b.Segment({-1.0f, 0.0f}, {1.0f, 0.0f}, 8).Move({0.0f, -2.0f}, {0.0f, 0.0f});

    const SweepOutcome out = SweepMoving(a, b);
    ASSERT_EQ(out.subStep, 5);
    EXPECT_EQ(out.hitA, 1);
    EXPECT_NEAR(out.fractionA, 0.4f, kTolerance);
    // B's side was never followed: it takes A's contact at fraction 1.
    EXPECT_EQ(out.hitB, 1);
    EXPECT_EQ(out.fractionB, 1.0f);

    ASSERT_EQ(a.Record().currentLineSegmentsNumber, 1);
    const auto& hit = a.Record().lineSegments[0];
    EXPECT_EQ(hit.numberOfIntersectedPoints, 2);
    ExpectPoint(hit.contactPoint[0], 1.0f, -0.4f, "end A");
    ExpectPoint(hit.contactPoint[1], -1.0f, -0.4f, "end B");
    ExpectPoint(hit.normal[0], 0.0f, 1.0f, "B's face");
    EXPECT_NEAR(hit.penetrationDistance, 0.6f, kTolerance);
    EXPECT_EQ(hit.userId, 8u);
    EXPECT_EQ(hit.myLineSegmentUserId[0], 7);

    ASSERT_EQ(b.Record().currentLineSegmentsNumber, 1);
    const auto& mirror = b.Record().lineSegments[0];
    ExpectMirror(hit, mirror, "B's mirror");
    EXPECT_EQ(mirror.userId, 7u);
    EXPECT_EQ(mirror.myLineSegmentUserId[0], 8);
    ExpectPoint(a.object.subStepPosition, 0.0f, -1.0f, "A at the end of sub-step 5");
}

TEST(NarrowMovingPair, HeadOnCircles)
{
    // Both close in by one unit per sub-step. A's side holds B at the
    // sub-step start, B's side holds A at the sub-step end: B touches A
    // exactly at the end of sub-step 7.
    Body a;
    a.Circle({0.0f, 0.0f}, 1.0f, 21).Move({-8.0f, 0.0f}, {0.0f, 0.0f});
    Body b;
    b.Circle({0.0f, 0.0f}, 1.0f, 22).Move({8.0f, 0.0f}, {0.0f, 0.0f});

    const SweepOutcome out = SweepMoving(a, b);
    ASSERT_EQ(out.subStep, 7);
    EXPECT_EQ(out.hitB, 1);
    EXPECT_EQ(out.fractionB, 1.0f);
    EXPECT_EQ(out.hitA, 0);
    EXPECT_EQ(out.fractionA, 2.0f);

    ASSERT_EQ(b.Record().currentCirclesNumber, 1);
    const auto& hit = b.Record().circles[0];
    ExpectPoint(hit.contactPoint[0], 0.0f, 0.0f, "on A's circle");
    ExpectPoint(hit.normal[0], 1.0f, 0.0f, "from A towards B");
    EXPECT_EQ(hit.penetrationDistance, 0.0f);
    EXPECT_EQ(hit.userId, 21u);
    EXPECT_EQ(hit.myCircleUserId[0], 22);

    // A was examined without a hit: it gets the mirror, its fraction unchanged.
    ASSERT_EQ(a.Record().currentCirclesNumber, 1);
    ExpectMirror(hit, a.Record().circles[0], "A's mirror");
    EXPECT_EQ(a.Record().circles[0].userId, 22u);
    EXPECT_EQ(a.Record().circles[0].myCircleUserId[0], 21);
}

TEST(NarrowMovingPair, SegmentCatchesARecedingCircle)
{
    // A's top (face up) rises 4 units; B's circle drifts up half a unit.
    // In sub-step 2 the foot of B's centre enters B's circle: fraction 0.625.
    Body a;
    a.Segment({-1.0f, 0.0f}, {1.0f, 0.0f}, 7).Move({0.0f, 0.0f}, {0.0f, 4.0f});
    Body b;
    b.Circle({0.0f, 0.0f}, 1.0f, 9).Move({0.0f, 2.5f}, {0.0f, 3.0f});

    std::int32_t n = 4;
    const float s = 0.25f;
    float fractionA = 2.0f;
    float fractionB = 2.0f;
    std::uint8_t hitA = 0;
    std::uint8_t hitB = 0;
    a.object.SweepLineSegmentsCircles(&b.object, &kPairLayer, s, 1.0f, &fractionA, &fractionB, &n, &hitA, &hitB);
    EXPECT_EQ(hitA, 0);
    EXPECT_EQ(hitB, 0);
    EXPECT_EQ(a.Record().currentCirclesNumber, 0);
    EXPECT_EQ(b.Record().currentLineSegmentsNumber, 0);

    // An earlier test of sub-step 2 left B a hit at 0.3: B's side is never
    // followed here (B moves away from the segment's face), so B takes the
    // mirror of A's contact, and its earliest fraction stays 0.3.
    fractionA = 2.0f;
    fractionB = 0.3f;
    a.object.SweepLineSegmentsCircles(&b.object, &kPairLayer, s, 2.0f, &fractionA, &fractionB, &n, &hitA, &hitB);
    EXPECT_EQ(hitA, 1);
    EXPECT_NEAR(fractionA, 0.625f, kTolerance);
    EXPECT_EQ(hitB, 1);
    EXPECT_EQ(fractionB, 0.3f);

    ASSERT_EQ(a.Record().currentCirclesNumber, 1);
    const auto& hit = a.Record().circles[0];
    ExpectPoint(hit.contactPoint[0], 0.0f, 1.625f, "where the foot left the circle");
    ExpectPoint(hit.normal[0], 0.0f, -1.0f, "out of the circle");
    EXPECT_NEAR(hit.penetrationDistance, 2.375f, kTolerance);
    EXPECT_EQ(hit.userId, 9u);
    EXPECT_EQ(hit.myLineSegmentUserId[0], 7);

    ASSERT_EQ(b.Record().currentLineSegmentsNumber, 1);
    const auto& mirror = b.Record().lineSegments[0];
    ExpectMirror(hit, mirror, "B's mirror");
    EXPECT_EQ(mirror.userId, 7u);
    EXPECT_EQ(mirror.myCircleUserId[0], 9);
}

TEST(NarrowIdlePair, SweepsAgainstAnIdlePartner)
{
    struct Case
    {
        const char* name;
        bool segmentMover;  // A moves a bottom segment (face down), else a unit circle
        bool segmentTarget; // B holds a top segment at y = -0.5 / 0.5, else a unit circle at the origin
        Point2D from;
        Point2D to;
        int subStep;
        float fraction;
        Point2D point0;
        Point2D normal;
        float penetration;
    };
    const Case cases[] = {
        // Both ends cross B's top in sub-step 5 of 5, half way.
        {"segment onto segment", true, true, {0.0f, 4.0f}, {0.0f, -1.0f}, 5, 0.5f, {1.0f, -0.5f}, {0.0f, 1.0f}, 0.5f},
        // The foot enters the circle at 0.6 of the only sub-step.
        {"segment onto circle", true, false, {0.0f, 1.6f}, {0.0f, 0.6f}, 1, 0.6f, {0.0f, 1.0f}, {0.0f, 1.0f}, 0.4f},
        // The circle's lowest point crosses y = 0.5 half way through sub-step 3.
        {"circle onto segment", false, true, {0.0f, 4.0f}, {0.0f, 0.0f}, 3, 0.5f, {0.0f, 0.5f}, {0.0f, 1.0f}, 1.5f},
        // Grazing: the path passes the other circle at exactly R + r; the
        // touch lies at the foot, at the end of sub-step 4.
        {"grazing circles", false, false, {-4.0f, 2.0f}, {0.0f, 2.0f}, 4, 1.0f, {0.0f, 1.0f}, {0.0f, 1.0f}, 0.0f},
    };
    for (const Case& c : cases)
    {
        Body a;
        if (c.segmentMover)
            a.Segment({1.0f, 0.0f}, {-1.0f, 0.0f}, 7);
        else
            a.Circle({0.0f, 0.0f}, 1.0f, 17);
        a.Move(c.from, c.to);
        Body b;
        if (c.segmentTarget)
            b.Segment({-10.0f, 0.0f}, {10.0f, 0.0f}, 8).Stay({0.0f, c.segmentMover ? -0.5f : 0.5f});
        else
            b.Circle({0.0f, 0.0f}, 1.0f, 18).Stay({0.0f, 0.0f});

        const SweepOutcome out = SweepIdlePartner(a, b);
        ASSERT_EQ(out.subStep, c.subStep) << c.name;
        EXPECT_NEAR(out.fractionA, c.fraction, kTolerance) << c.name;

        const auto& recordA = a.Record();
        const auto& recordB = b.Record();
        const bool hitSegment = c.segmentTarget;
        ASSERT_EQ(hitSegment ? recordA.currentLineSegmentsNumber : recordA.currentCirclesNumber, 1) << c.name;
        const Collision2D::SHAPE_C& hit =
            hitSegment ? static_cast<const Collision2D::SHAPE_C&>(recordA.lineSegments[0]) : recordA.circles[0];
        ExpectPoint(hit.contactPoint[0], c.point0.x, c.point0.y, c.name);
        ExpectPoint(hit.normal[0], c.normal.x, c.normal.y, c.name);
        EXPECT_NEAR(hit.penetrationDistance, c.penetration, kTolerance) << c.name;
        EXPECT_EQ(hit.userId, c.segmentTarget ? 8u : 18u) << c.name;

        // The partner always receives the mirror, in the kind of A's shape.
        ASSERT_EQ(c.segmentMover ? recordB.currentLineSegmentsNumber : recordB.currentCirclesNumber, 1) << c.name;
        const Collision2D::SHAPE_C& mirror =
            c.segmentMover ? static_cast<const Collision2D::SHAPE_C&>(recordB.lineSegments[0]) : recordB.circles[0];
        ExpectMirror(hit, mirror, c.name);
        EXPECT_EQ(mirror.userId, c.segmentMover ? 7u : 17u) << c.name;
    }
}

TEST(NarrowIdlePair, RestingContactAloneIsAHit)
{
    // A's bottom lies 0.1 behind B's top and slides sideways.
    Body a;
    a.Segment({1.0f, 0.0f}, {-1.0f, 0.0f}, 7).Move({0.0f, -0.1f}, {1.0f, -0.1f});
    Body b;
    b.Segment({-10.0f, 0.0f}, {10.0f, 0.0f}, 8).Stay({0.0f, 0.0f});
    const SweepOutcome out = SweepIdlePartner(a, b);
    ASSERT_EQ(out.subStep, 1);
    EXPECT_EQ(out.fractionA, 0.0f);
    // Both ends rest at the same depth: the second is added beside the
    // first as an entry of its own; the partner mirrors the last one.
    ASSERT_EQ(a.Record().currentLineSegmentsNumber, 2);
    ExpectPoint(a.Record().lineSegments[0].contactPoint[0], 1.0f, 0.0f, "end A's foot");
    ExpectPoint(a.Record().lineSegments[1].contactPoint[0], -1.0f, 0.0f, "end B's foot");
    EXPECT_NEAR(a.Record().lineSegments[1].penetrationDistance, 0.1f, kTolerance);
    ASSERT_EQ(b.Record().currentLineSegmentsNumber, 1);
    ExpectMirror(a.Record().lineSegments[1], b.Record().lineSegments[0], "B's mirror");
}

TEST(NarrowIdlePair, LaterContactThanTheHeldFractionIsNoHit)
{
    // The sweep's own contact lies at 0.6; an earlier test of the sub-step
    // holds 0.2. Nothing is written, nothing is committed, no hit.
    Body a;
    a.Segment({1.0f, 0.0f}, {-1.0f, 0.0f}, 7).Move({0.0f, 1.6f}, {0.0f, 0.6f});
    Body b;
    b.Circle({0.0f, 0.0f}, 1.0f, 18).Stay({0.0f, 0.0f});
    float fraction = 0.2f;
    EXPECT_FALSE(a.object.SweepLineSegmentsIdleCircles(&b.object, &kPairLayer, 1.0f, 1.0f, &fraction));
    EXPECT_EQ(fraction, 0.2f);
    EXPECT_EQ(a.Record().currentCirclesNumber, 0);
    EXPECT_EQ(b.Record().currentLineSegmentsNumber, 0);
}

TEST(NarrowIdlePair, EqualFractionCommitsOnlyWhatThisTestWrote)
{
    Body a;
    a.Segment({1.0f, 0.0f}, {-1.0f, 0.0f}, 7).Move({0.0f, 1.6f}, {0.0f, 0.6f});
    Body b;
    b.Circle({0.0f, 0.0f}, 1.0f, 18).Stay({0.0f, 0.0f});
    float fraction = 2.0f;
    ASSERT_TRUE(a.object.SweepLineSegmentsIdleCircles(&b.object, &kPairLayer, 1.0f, 1.0f, &fraction));
    const float found = fraction;

    // The same contact again, the held fraction equal to it, and the pending
    // entry holding leftovers that no test of this call wrote.
    Body a2;
    a2.Segment({1.0f, 0.0f}, {-1.0f, 0.0f}, 7).Move({0.0f, 1.6f}, {0.0f, 0.6f});
    Body b2;
    b2.Circle({0.0f, 0.0f}, 1.0f, 18).Stay({0.0f, 0.0f});
    a2.Record().circles[0].numberOfIntersectedPoints = 3;
    a2.Record().circles[0].userId = 999;
    fraction = found;
    ASSERT_TRUE(a2.object.SweepLineSegmentsIdleCircles(&b2.object, &kPairLayer, 1.0f, 1.0f, &fraction));
    ASSERT_EQ(a2.Record().currentCirclesNumber, 1);
    EXPECT_EQ(a2.Record().circles[0].numberOfIntersectedPoints, 1);
    EXPECT_EQ(a2.Record().circles[0].userId, 18u);
}

TEST(NarrowIdlePair, TurningCircleWithoutPathRestsOnTheOther)
{
    // A's circle sits on its pivot and the object only turns: no path, but
    // an overlap shallower than the thickness is a defined resting contact.
    Body a;
    a.Circle({0.0f, 0.0f}, 1.0f, 17).Move({0.0f, 0.0f}, {0.0f, 0.0f}, 0.0f, 10.0f);
    Body b;
    b.Circle({0.0f, 0.0f}, 1.0f, 18).Stay({1.9f, 0.0f});
    const SweepOutcome out = SweepIdlePartner(a, b);
    ASSERT_EQ(out.subStep, 1);
    EXPECT_EQ(out.fractionA, 0.0f);
    ASSERT_EQ(a.Record().currentCirclesNumber, 1);
    const auto& hit = a.Record().circles[0];
    ExpectPoint(hit.contactPoint[0], 0.9f, 0.0f, "on B's circle");
    ExpectPoint(hit.normal[0], -1.0f, 0.0f, "towards A");
    EXPECT_NEAR(hit.penetrationDistance, 0.1f, kTolerance);
}

TEST(NarrowRestingPair, SegmentsAtTheirPoses)
{
    struct Case
    {
        const char* name;
        Point2D bPosition;
        float bAngle;
        int points;        // 0: no contact
        Point2D normal;    // of A's entry: B's face in the world
    };
    // A: a horizontal segment from (-1, 0) to (1, 0) at the origin.
    // B: a segment from (-1, 0) to (1, 0), placed and turned per case.
    const Case cases[] = {
        {"overlapping on one line", {1.0f, 0.0f}, 0.0f, 2, {0.0f, 1.0f}},
        {"parallel within the collinear tolerance", {1.0f, 0.25f}, 0.0f, 2, {0.0f, 1.0f}},
        {"parallel outside the collinear tolerance", {1.0f, 0.75f}, 0.0f, 0, {}},
        {"crossing a turned partner", {0.0f, 0.0f}, 90.0f, 1, {-1.0f, 0.0f}},
        {"apart", {0.0f, 5.0f}, 0.0f, 0, {}},
    };
    for (const Case& c : cases)
    {
        Body a;
        a.Segment({-1.0f, 0.0f}, {1.0f, 0.0f}, 7).Stay({0.0f, 0.0f});
        Body b;
        b.Segment({-1.0f, 0.0f}, {1.0f, 0.0f}, 8).Stay(c.bPosition, c.bAngle);
        const bool touched = TestIdle(a, b);
        EXPECT_EQ(touched, c.points > 0) << c.name;
        if (c.points == 0)
        {
            EXPECT_EQ(a.Record().currentLineSegmentsNumber, 0) << c.name;
            continue;
        }
        ASSERT_EQ(a.Record().currentLineSegmentsNumber, 1) << c.name;
        ASSERT_EQ(b.Record().currentLineSegmentsNumber, 1) << c.name;
        const auto& hit = a.Record().lineSegments[0];
        EXPECT_EQ(hit.numberOfIntersectedPoints, c.points) << c.name;
        ExpectPoint(hit.normal[0], c.normal.x, c.normal.y, c.name);
        EXPECT_EQ(hit.penetrationDistance, 0.0f) << c.name;
        ExpectMirror(hit, b.Record().lineSegments[0], c.name);
        EXPECT_EQ(b.Record().lineSegments[0].userId, 7u) << c.name;
        EXPECT_EQ(b.Record().lineSegments[0].myLineSegmentUserId[0], 8) << c.name;
    }
}

TEST(NarrowRestingPair, EveryTouchingPairAddsOneEntryToEachObject)
{
    Body a;
    a.Segment({-1.0f, -1.0f}, {-1.0f, 1.0f}, 1).Segment({1.0f, -1.0f}, {1.0f, 1.0f}, 2).Stay({0.0f, 0.0f});
    Body b;
    b.Segment({-5.0f, 0.0f}, {5.0f, 0.0f}, 3).Stay({0.0f, 0.0f});
    EXPECT_TRUE(TestIdle(a, b));
    EXPECT_EQ(a.Record().currentLineSegmentsNumber, 2);
    EXPECT_EQ(b.Record().currentLineSegmentsNumber, 2);
}

TEST(NarrowRestingPair, CirclesAtTheirPoses)
{
    struct Case
    {
        const char* name;
        bool segmentA;     // A holds a segment (-2, 0)-(2, 0), else a unit circle
        Point2D aPosition;
        float aAngle;
        Point2D bPosition; // B holds a unit circle
        int points;
        Point2D normal;
    };
    const Case cases[] = {
        {"circles touching from outside", false, {0.0f, 0.0f}, 0.0f, {2.0f, 0.0f}, 1, {-1.0f, 0.0f}},
        {"circles crossing", false, {0.0f, 0.0f}, 0.0f, {1.0f, 0.0f}, 2, {-1.0f, 0.0f}},
        {"identical circles", false, {0.0f, 0.0f}, 0.0f, {0.0f, 0.0f}, 0, {}},
        // The segment's back (right normal) faces the circle.
        {"segment through a circle", true, {0.0f, 0.0f}, 0.0f, {0.0f, 0.0f}, 2, {0.0f, -1.0f}},
        // Turned by 90 degrees: the normal of the segment as it lies in the world.
        {"turned segment through a circle", true, {0.0f, 0.0f}, 90.0f, {0.0f, 0.0f}, 2, {1.0f, 0.0f}},
    };
    for (const Case& c : cases)
    {
        Body a;
        if (c.segmentA)
            a.Segment({-2.0f, 0.0f}, {2.0f, 0.0f}, 7);
        else
            a.Circle({0.0f, 0.0f}, 1.0f, 17);
        a.Stay(c.aPosition, c.aAngle);
        Body b;
        b.Circle({0.0f, 0.0f}, 1.0f, 18).Stay(c.bPosition);
        const bool touched = TestIdle(a, b);
        EXPECT_EQ(touched, c.points > 0) << c.name;
        if (c.points == 0)
        {
            EXPECT_EQ(a.Record().currentCirclesNumber, 0) << c.name;
            continue;
        }
        ASSERT_EQ(a.Record().currentCirclesNumber, 1) << c.name;
        const auto& hit = a.Record().circles[0];
        EXPECT_EQ(hit.numberOfIntersectedPoints, c.points) << c.name;
        ExpectPoint(hit.normal[0], c.normal.x, c.normal.y, c.name);
        EXPECT_EQ(hit.userId, 18u) << c.name;
        const auto& recordB = b.Record();
        ASSERT_EQ(c.segmentA ? recordB.currentLineSegmentsNumber : recordB.currentCirclesNumber, 1) << c.name;
        const Collision2D::SHAPE_C& mirror =
            c.segmentA ? static_cast<const Collision2D::SHAPE_C&>(recordB.lineSegments[0]) : recordB.circles[0];
        ExpectMirror(hit, mirror, c.name);
        EXPECT_EQ(mirror.myCircleUserId[0], 18) << c.name;
    }
}

TEST(NarrowIdlePair, PartnerEndsMovingExactlyAlongThePartnersNormalGiveImmediateContacts)
{
    // A's wide bottom (face down) falls onto B's narrow top: A's own ends
    // miss B, B's ends cross A's bottom. Their path relative to A runs
    // exactly along B's normal, which makes them immediate contacts: fraction
    // 1, at the crossing point carried to the sub-step end, with A's normal
    // turned round; the second is added beside the first.
    Body a;
    a.Segment({3.0f, 0.0f}, {-3.0f, 0.0f}, 7).Move({0.0f, 1.0f}, {0.0f, -1.0f});
    ASSERT_EQ(a.object.subStepCount, 2);
    Body b;
    b.Segment({-1.0f, 0.0f}, {1.0f, 0.0f}, 8).Stay({0.0f, -0.25f});

    const SweepOutcome out = SweepIdlePartner(a, b);
    ASSERT_EQ(out.subStep, 2);
    EXPECT_EQ(out.fractionA, 1.0f);
    ASSERT_EQ(a.Record().currentLineSegmentsNumber, 2);
    ExpectPoint(a.Record().lineSegments[0].contactPoint[0], 1.0f, -1.0f, "B's end B");
    ExpectPoint(a.Record().lineSegments[1].contactPoint[0], -1.0f, -1.0f, "B's end A");
    ExpectPoint(a.Record().lineSegments[0].normal[0], 0.0f, 1.0f, "A's normal turned round");
    EXPECT_EQ(a.Record().lineSegments[0].penetrationDistance, 0.0f);
    EXPECT_EQ(b.Record().currentLineSegmentsNumber, 1);
}
