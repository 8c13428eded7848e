// Segment and circle classifications as the collision module relies on them:
// result codes, contact points and the tolerances of the collinear tests.

#include "Math_Circle2D.h"
#include "Math_Line2D.h"
#include "Math_LineSegment2D.h"
#include "Math_Ray2D.h"

#include <gtest/gtest.h>

using Math::Circle2D;
using Math::LineSegment2D;
using Math::Point2D;

namespace
{
LineSegment2D Seg(float ax, float ay, float bx, float by)
{
    return LineSegment2D(Point2D(ax, ay), Point2D(bx, by));
}
} // namespace

TEST(SegmentGeometry, SegmentAgainstSegment)
{
    struct Case
    {
        const char* name;
        LineSegment2D s, t;
        // The result of ClassifyToLineSegment, which also fills in the crossing point or the
        // overlap.
        int code;
        // Kept apart from code because the two functions differ in tolerance: for a gap of 0.05
        // ClassifyToLineSegment reports an overlap (19), while Classify reports parallel segments
        // (20).
        int classifyCode;
        Point2D point;
        Point2D overlapA, overlapB;
    };
    // In these rows 0 is a single crossing point, 1 no contact, 19 a collinear overlap, 20
    // parallel and 21 collinear without overlap. Meeting at one end counts as an overlap of no
    // length, yet two zero-length segments on the same point give 21.
    const Case cases[] = {
        {"cross", Seg(0, 0, 10, 0), Seg(5, -5, 5, 5), 0, 0, {5, 0}, {}, {}},
        {"cross at an end", Seg(0, 0, 10, 0), Seg(10, -5, 10, 5), 0, 0, {10, 0}, {}, {}},
        {"apart", Seg(0, 0, 10, 0), Seg(20, -5, 20, 5), 1, 1, {}, {}, {}},
        {"parallel", Seg(0, 0, 10, 0), Seg(0, 5, 10, 5), 20, 20, {}, {}, {}},
        {"nearly collinear", Seg(0, 0, 10, 0), Seg(2, 0.05f, 8, 0.05f), 19, 20, {}, {2, 0.05f}, {8, 0.05f}},
        {"contained", Seg(0, 0, 10, 0), Seg(2, 0, 8, 0), 19, 19, {}, {2, 0}, {8, 0}},
        {"containing", Seg(2, 0, 8, 0), Seg(0, 0, 10, 0), 19, 19, {}, {2, 0}, {8, 0}},
        {"meeting at one end", Seg(0, 0, 10, 0), Seg(10, 0, 20, 0), 19, 19, {}, {10, 0}, {10, 0}},
        {"collinear apart", Seg(0, 0, 10, 0), Seg(12, 0, 20, 0), 21, 21, {}, {}, {}},
        {"zero length", Seg(1, 1, 1, 1), Seg(1, 1, 1, 1), 21, 21, {}, {}, {}},
    };
    for (const Case& c : cases)
    {
        Point2D point;
        LineSegment2D overlap;
        EXPECT_EQ(c.s.ClassifyToLineSegment(c.t, point, overlap), c.code) << c.name;
        EXPECT_EQ(LineSegment2D::Classify(c.s, c.t), c.classifyCode) << c.name;
        // Which output is filled depends on the code: the point belongs to 0 and the overlap to
        // 19, so neither is compared for other codes.
        if (c.code == 0)
        {
            EXPECT_FLOAT_EQ(point.x, c.point.x) << c.name;
            EXPECT_FLOAT_EQ(point.y, c.point.y) << c.name;
        }
        if (c.code == 19)
        {
            EXPECT_FLOAT_EQ(overlap.pointA.x, c.overlapA.x) << c.name;
            EXPECT_FLOAT_EQ(overlap.pointB.x, c.overlapB.x) << c.name;
        }
    }
}

TEST(SegmentGeometry, SegmentAgainstCircle)
{
    const Circle2D circle(Point2D(5, 0), 2);
    struct Case
    {
        const char* name;
        LineSegment2D s;
        int code;
        Point2D first;
    };
    // The circle spans x = 3 to 7 on the axis. Passing through gives 15 with the entry at 3 first,
    // leaving from inside gives 14 with the exit at 7, and touching at y = 2 gives 13. A segment
    // wholly inside gets the same 1 as a miss, as the outline is not met.
    const Case cases[] = {
        {"through", Seg(0, 0, 10, 0), 15, {3, 0}},
        {"from inside out", Seg(5, 0, 10, 0), 14, {7, 0}},
        {"inside", Seg(4, 0, 6, 0), 1, {}},
        {"tangent", Seg(0, 2, 10, 2), 13, {5, 2}},
        {"miss", Seg(0, 5, 10, 5), 1, {}},
        {"zero length", Seg(5, 0, 5, 0), 1, {}},
    };
    for (const Case& c : cases)
    {
        Point2D points[2];
        EXPECT_EQ(c.s.ClassifyToCircle(circle, points), c.code) << c.name;
        if (c.code != 1)
        {
            EXPECT_FLOAT_EQ(points[0].x, c.first.x) << c.name;
            EXPECT_FLOAT_EQ(points[0].y, c.first.y) << c.name;
        }
    }
}

TEST(SegmentGeometry, CircleAgainstCircle)
{
    struct Case
    {
        const char* name;
        Circle2D a, b;
        int code;
    };
    // The code is seen from circle a, so swapping the circles turns 26 (a contains b) into 3 (a
    // lies inside b). Radii 2 and 3 touch at distance 5; at 5.01 they are already apart and at
    // 4.99 they cross, so the tolerance for touching is below 0.01.
    const Case cases[] = {
        {"identical", Circle2D(Point2D(0, 0), 2), Circle2D(Point2D(0, 0), 2), 19},
        {"contains", Circle2D(Point2D(0, 0), 5), Circle2D(Point2D(0, 0), 2), 26},
        {"inside", Circle2D(Point2D(0, 0), 2), Circle2D(Point2D(0, 0), 5), 3},
        {"touch outside", Circle2D(Point2D(0, 0), 2), Circle2D(Point2D(5, 0), 3), 28},
        {"zero radius on rim", Circle2D(Point2D(0, 0), 2), Circle2D(Point2D(2, 0), 0), 27},
        {"apart", Circle2D(Point2D(0, 0), 2), Circle2D(Point2D(5.01f, 0), 3), 2},
        {"crossing", Circle2D(Point2D(0, 0), 2), Circle2D(Point2D(4.99f, 0), 3), 15},
    };
    for (const Case& c : cases)
    {
        Point2D points[2];
        EXPECT_EQ(c.a.ClassifyToCircle(c.b, points), c.code) << c.name;
    }
    Point2D points[2];
    ASSERT_EQ(Circle2D(Point2D(0, 0), 2).ClassifyToCircle(Circle2D(Point2D(5, 0), 3), points), 28);
    // The touching point lies on the first circle's rim, 2 from its center toward the second.
    EXPECT_FLOAT_EQ(points[0].x, 2.0f);
}

TEST(SegmentGeometry, SegmentAgainstRayAndLine)
{
    Point2D point;
    LineSegment2D overlap;
    // A ray starting inside a collinear segment: overlap from B to the origin.
    const Math::Ray2D inside(Point2D(5, 0), Math::Vector2D(-1, 0));
    EXPECT_EQ(Seg(0, 0, 10, 0).ClassifyToRay(inside, point, overlap), 19);
    // The ray covers x <= 5 and the segment 0 to 10, which leaves 0 to 5.
    EXPECT_FLOAT_EQ(overlap.pointA.x, 0.0f);
    EXPECT_FLOAT_EQ(overlap.pointB.x, 5.0f);
    const Math::Ray2D across(Point2D(5, -5), Math::Vector2D(0, 1));
    EXPECT_EQ(Seg(0, 0, 10, 0).ClassifyToRay(across, point, overlap), 0);
    EXPECT_FLOAT_EQ(point.x, 5.0f);
    const Math::Ray2D away(Point2D(5, 5), Math::Vector2D(0, 1));
    // The ray's line does meet the segment at (5, 0), but that point is behind the start at y = 5,
    // and a ray reaches forward only.
    EXPECT_EQ(Seg(0, 0, 10, 0).ClassifyToRay(away, point, overlap), 1);
    // Parallel within the segment test's tolerance is still apart for a ray.
    const Math::Ray2D offset(Point2D(0, 0.05f), Math::Vector2D(1, 0));
    EXPECT_EQ(Seg(0, 0, 10, 0).ClassifyToRay(offset, point, overlap), 20);
}
