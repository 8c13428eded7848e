// Two choices of this narrow phase, pinned case by case:
// - a side of a moving pair that took part in no facing test adopts the
//   other side's contact without raising the earliest fraction it holds:
//   its fraction becomes the smaller of the held one and 1;
// - the normals of contacts found without sub-steps (two idle objects, an
//   idle object on a static shape) and of an idle partner's segment are
//   those of the shapes as they lie in the world, turned with their object.

#include "narrow_fixture.h"

using namespace NarrowTest;

namespace
{

const std::uint8_t kDecisionLayer = 1;

} // namespace

TEST(NarrowDecisions, AnUnexaminedSideKeepsTheSmallerOfItsHeldFractionAndOne)
{
    struct Case
    {
        float held;     // B's earliest fraction of the sub-step before this test
        float adopted;  // B's fraction after it
    };
    const Case cases[] = {{2.0f, 1.0f}, {1.0f, 1.0f}, {0.3f, 0.3f}, {0.0f, 0.0f}};
    for (const Case& c : cases)
    {
        // A's top (face up) rises into B's circle in sub-step 2 of 4; B drifts
        // up, away from A's face, so B's side is never examined.
        Body a;
        a.Segment({-1.0f, 0.0f}, {1.0f, 0.0f}, 7).Move({0.0f, 0.0f}, {0.0f, 4.0f});
        Body b;
        b.Circle({0.0f, 0.0f}, 1.0f, 9).Move({0.0f, 2.5f}, {0.0f, 3.0f});
        std::int32_t n = 4;
        float fractionA = 2.0f;
        float fractionB = c.held;
        std::uint8_t hitA = 0;
        std::uint8_t hitB = 0;
        a.object.SweepLineSegmentsCircles(&b.object, &kDecisionLayer, 0.25f, 2.0f, &fractionA, &fractionB, &n, &hitA, &hitB);
        EXPECT_EQ(hitA, 1) << c.held;
        EXPECT_NEAR(fractionA, 0.625f, kTolerance) << c.held;
        EXPECT_EQ(hitB, 1) << c.held;
        EXPECT_EQ(fractionB, c.adopted) << c.held;
        EXPECT_EQ(b.Record().currentLineSegmentsNumber, 1) << c.held;
    }
}

TEST(NarrowDecisions, RestingNormalsAreThoseOfTheShapesInTheWorld)
{
    enum class Test
    {
        SegmentOnSegment,    // two idle objects, A's segment entry
        SegmentOnCircle,     // two idle objects, A's circle entry
        CircleOnSegment,     // two idle objects, A's segment entry
        SegmentOnRock,       // an idle object on a static circle
        CircleOntoIdleSegment,  // a moving circle onto an idle partner's segment
    };
    struct Case
    {
        const char* name;
        Test test;
        float angle;  // the turned object's orientation
        Point2D normal;
    };
    // The turned shape is a segment from (-2, 0) to (2, 0) in its object's
    // coordinates: turned by 90 degrees it runs up, by 180 to the left.
    const Case cases[] = {
        {"partner segment as laid", Test::SegmentOnSegment, 0.0f, {0.0f, 1.0f}},
        {"partner segment turned 90", Test::SegmentOnSegment, 90.0f, {-1.0f, 0.0f}},
        {"own segment turned 90 through a circle", Test::SegmentOnCircle, 90.0f, {1.0f, 0.0f}},
        {"own segment turned 180 through a circle", Test::SegmentOnCircle, 180.0f, {0.0f, 1.0f}},
        {"circle on a partner segment turned 90", Test::CircleOnSegment, 90.0f, {-1.0f, 0.0f}},
        {"circle on a partner segment turned 180", Test::CircleOnSegment, 180.0f, {0.0f, -1.0f}},
        {"own segment turned 90 on a rock", Test::SegmentOnRock, 90.0f, {1.0f, 0.0f}},
        {"own segment turned 180 on a rock", Test::SegmentOnRock, 180.0f, {0.0f, 1.0f}},
        {"onto an idle segment turned 90", Test::CircleOntoIdleSegment, 90.0f, {-1.0f, 0.0f}},
        {"onto an idle segment turned 180", Test::CircleOntoIdleSegment, 180.0f, {0.0f, -1.0f}},
    };
    for (const Case& c : cases)
    {
        Body a;
        Body b;
        const Collision2D::SHAPE_C* hit = nullptr;
        switch (c.test)
        {
        case Test::SegmentOnSegment:
            a.Segment({-2.0f, 0.0f}, {2.0f, 0.0f}, 7).Stay({0.0f, 0.0f});
            b.Segment({-2.0f, 0.0f}, {2.0f, 0.0f}, 8).Stay({0.0f, 0.0f}, c.angle);
            a.object.TestLineSegmentsLineSegments(&b.object, &kDecisionLayer);
            if (a.Record().currentLineSegmentsNumber == 1)
                hit = &a.Record().lineSegments[0];
            break;
        case Test::SegmentOnCircle:
            a.Segment({-2.0f, 0.0f}, {2.0f, 0.0f}, 7).Stay({0.0f, 0.0f}, c.angle);
            b.Circle({0.0f, 0.0f}, 1.0f, 8).Stay({0.0f, 0.0f});
            a.object.TestLineSegmentsCircles(&b.object, &kDecisionLayer);
            if (a.Record().currentCirclesNumber == 1)
                hit = &a.Record().circles[0];
            break;
        case Test::CircleOnSegment:
            a.Circle({0.0f, 0.0f}, 1.0f, 7).Stay({0.0f, 0.0f});
            b.Segment({-2.0f, 0.0f}, {2.0f, 0.0f}, 8).Stay({0.0f, 0.0f}, c.angle);
            a.object.TestCirclesLineSegments(&b.object, &kDecisionLayer);
            if (a.Record().currentLineSegmentsNumber == 1)
                hit = &a.Record().lineSegments[0];
            break;
        case Test::SegmentOnRock:
        {
            a.Segment({-2.0f, 0.0f}, {2.0f, 0.0f}, 7).Stay({0.0f, 0.0f}, c.angle);
            auto rock = StaticCircle({0.0f, 0.0f}, 1.0f, 60);
            a.object.TestStaticCircle(rock.get(), &kDecisionLayer);
            if (a.Results().currentCirclesNumber == 1)
                hit = &a.Results().circles[0];
            break;
        }
        case Test::CircleOntoIdleSegment:
        {
            // The circle comes at the segment's left side, where its left
            // normal points in the world.
            b.Segment({-2.0f, 0.0f}, {2.0f, 0.0f}, 8).Stay({0.0f, 0.0f}, c.angle);
            const Point2D from{c.normal.x * 3.0f, c.normal.y * 3.0f};
            const Point2D to{c.normal.x * 0.5f, c.normal.y * 0.5f};
            a.Circle({0.0f, 0.0f}, 1.0f, 7).Move(from, to);
            const float s = 1.0f / static_cast<float>(a.object.subStepCount);
            float fraction = 2.0f;
            for (int i = 1; i <= a.object.subStepCount && hit == nullptr; ++i)
            {
                if (a.object.SweepCirclesIdleLineSegments(&b.object, &kDecisionLayer, s, static_cast<float>(i), &fraction))
                    hit = &a.Record().lineSegments[0];
            }
            break;
        }
        }
        ASSERT_NE(hit, nullptr) << c.name;
        ExpectPoint(hit->normal[0], c.normal.x, c.normal.y, c.name);
    }
}
