/*
 * Checks the result codes and points that segments, rays, lines and circles give when classified
 * against each other. Apart from the predicates, the tests are tables: a row holds the shapes and
 * the expected code, and a loop makes the call for each row. Between straight shapes, 0 means one
 * common point, 1 none, 19 a shared stretch of one line, 20 parallel and 21 on one line but apart.
 * Output points carry meaning only for some codes, so they are compared only where the code
 * promises them.
 */
#include "Math_Circle2D.h"
#include "Math_Line2D.h"
#include "Math_LineSegment2D.h"
#include "Math_Ray2D.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace Math;

namespace
{
    // Absolute limit per coordinate, for points that come out of divisions and square roots and
    // need not be exact.
    constexpr float kShapeTolerance = 1e-4f;

    void ExpectPointNear(const Point2D& actual, const Point2D& expected)
    {
        EXPECT_NEAR(actual.x, expected.x, kShapeTolerance);
        EXPECT_NEAR(actual.y, expected.y, kShapeTolerance);
    }

    // The order of the ends matters: the overlap tests expect results that depend on which end is
    // A and which is B.
    LineSegment2D Seg(float ax, float ay, float bx, float by)
    {
        return LineSegment2D(Point2D(ax, ay), Point2D(bx, by));
    }
}

TEST(LineSegment2D, AgainstSegmentCodes)
{
    struct Case
    {
        // s is the segment the method is called on, t its argument.
        LineSegment2D s, t;
        int code;       // ClassifyToLineSegment
        int exactCode;  // Classify
    };
    // With s on the x axis from 0 to 10, a vertical t at x = 10 still meets it, so end points
    // count, while x = 11 gives 1. The row at height 0.05 separates the two functions: the
    // tolerant one says collinear, the exact one says parallel.
    const Case cases[] = {
        {Seg(0, 0, 10, 0), Seg(5, -5, 5, 5), 0, 0},
        {Seg(0, 0, 10, 0), Seg(10, -5, 10, 5), 0, 0},     // at an end point
        {Seg(0, 0, 10, 0), Seg(11, -5, 11, 5), 1, 1},
        {Seg(0, 0, 10, 0), Seg(0, 3, 10, 3), 20, 20},
        {Seg(0, 0, 10, 0), Seg(2, 0.05f, 6, 0.05f), 19, 20},  // within the collinearity tolerance of 1
        {Seg(0, 0, 10, 0), Seg(12, 0, 15, 0), 21, 21},
        {Seg(0, 0, 10, 0), Seg(10, 0, 15, 0), 19, 19},    // one common end point
        {Seg(0, 0, 0, 0), Seg(0, 0, 0, 0), 21, 21},       // zero length: parameters are not numbers
        {Seg(0, 0, 1, 0), Seg(0, 0, 1, 0.0004f), 19, 19}, // they cross, but short and nearly parallel: collinear
    };
    for (const Case& c : cases)
    {
        // Fresh for each row, so that no result is carried over from the row before.
        Point2D point;
        LineSegment2D overlap;
        EXPECT_EQ(c.s.ClassifyToLineSegment(c.t, point, overlap), c.code)
            << c.t.pointA.x << "," << c.t.pointA.y;
        EXPECT_EQ(LineSegment2D::Classify(c.s, c.t), c.exactCode) << c.t.pointA.x << "," << c.t.pointA.y;
    }
}

TEST(LineSegment2D, OverlapOfCollinearSegments)
{
    struct Case
    {
        LineSegment2D s, t;
        // Expected ends of the overlap in the order they are returned, which is not sorted by
        // coordinate.
        Point2D a, b;
    };
    // C and D are the ends of the second segment. For s = 0..10 and t = -2..5, D = 5 lies inside
    // and is reported first, then the end of s that t covers, 0.
    const Case cases[] = {
        {Seg(0, 0, 10, 0), Seg(2, 0, 6, 0), {2, 0}, {6, 0}},    // contained
        {Seg(2, 0, 6, 0), Seg(0, 0, 10, 0), {2, 0}, {6, 0}},    // contains
        // The other segment strictly shorter: measured along this one.
        {Seg(0, 0, 10, 0), Seg(-2, 0, 5, 0), {5, 0}, {0, 0}},   // same direction, D inside
        {Seg(0, 0, 10, 0), Seg(12, 0, 5, 0), {5, 0}, {10, 0}},  // opposite, D inside
        {Seg(0, 0, 10, 0), Seg(5, 0, 12, 0), {5, 0}, {10, 0}},  // same direction, C inside
        // Equal lengths: measured along the other one.
        {Seg(0, 0, 10, 0), Seg(-5, 0, 5, 0), {0, 0}, {5, 0}},
        {Seg(0, 0, 10, 0), Seg(15, 0, 5, 0), {10, 0}, {5, 0}},
        {Seg(0, 0, 10, 0), Seg(5, 0, 15, 0), {10, 0}, {5, 0}},
        {Seg(0, 0, 10, 0), Seg(10, 0, 15, 0), {10, 0}, {10, 0}},  // zero-length overlap
    };
    for (const Case& c : cases)
    {
        Point2D point;
        LineSegment2D overlap;
        // Stops the test on another code, because the overlap compared below has a meaning only
        // with 19.
        ASSERT_EQ(c.s.ClassifyToLineSegment(c.t, point, overlap), 19);
        EXPECT_EQ(overlap.pointA, c.a) << c.t.pointA.x;
        EXPECT_EQ(overlap.pointB, c.b) << c.t.pointA.x;
    }
}

TEST(LineSegment2D, AgainstCircle)
{
    // Cuts the x axis at 4 and 6, which gives the expected points below.
    const Circle2D circle(Point2D(5, 0), 1);
    struct Case
    {
        LineSegment2D s;
        int code;
        Point2D first;
    };
    // 15 is two crossings, 14 one, 13 a tangent and 1 none. The segment from 0 to 4.5 enters at 4
    // and ends inside, so it has one crossing. The one from 4.8 to 5.2 stays between 4 and 6 and
    // never meets the rim, which counts as none although it lies in the disc.
    const Case cases[] = {
        {Seg(0, 0, 10, 0), 15, {4, 0}},
        {Seg(5, 0, 10, 0), 14, {6, 0}},  // starts inside: the exit point
        {Seg(0, 0, 4.5f, 0), 14, {4, 0}},
        {Seg(4.8f, 0, 5.2f, 0), 1, {}},  // wholly inside
        {Seg(0, 0, 3, 0), 1, {}},        // short of it
        {Seg(0, 1, 10, 1), 13, {5, 1}},  // tangent
        {Seg(5, 0, 5, 0), 1, {}},        // zero length
    };
    for (const Case& c : cases)
    {
        Point2D points[2];
        EXPECT_EQ(c.s.ClassifyToCircle(circle, points), c.code) << c.s.pointA.x << "," << c.s.pointB.x;
        if (c.code != 1)
        {
            ExpectPointNear(points[0], c.first);
        }
        // Asking the circle about the segment must give the same code as asking the segment about
        // the circle.
        Point2D again[2];
        EXPECT_EQ(circle.ClassifyToLineSegment(c.s, again), c.code);
    }
    // The second segment lies on the same tangent line but ends at x = 3, short of the touching
    // point at x = 5, so it is not tangent.
    Point2D touching;
    EXPECT_TRUE(Seg(0, 1, 10, 1).Tangent(circle, touching));
    ExpectPointNear(touching, Point2D(5, 1));
    EXPECT_FALSE(Seg(0, 1, 3, 1).Tangent(circle, touching));
}

TEST(LineSegment2D, AgainstRayAndLine)
{
    struct Case
    {
        Ray2D ray;
        int code;
        Point2D a, b;  // the point (code 0) or the overlap (code 19)
    };
    const LineSegment2D s = Seg(0, 0, 10, 0);
    // Rays are given as origin and direction. A ray that leaves B along the segment's line gives a
    // single point, code 0, whereas two segments that share just an end point on one line give 19
    // with a zero-length overlap.
    const Case cases[] = {
        {{{5, -5}, {0, 1}}, 0, {5, 0}, {}},
        {{{5, -5}, {0, -1}}, 1, {}, {}},
        {{{0, 2}, {1, 0}}, 20, {}, {}},
        {{{-5, 0}, {1, 0}}, 19, {0, 0}, {10, 0}},
        {{{5, 0}, {1, 0}}, 19, {10, 0}, {5, 0}},    // starts inside: [B, O]
        {{{5, 0}, {-1, 0}}, 19, {0, 0}, {5, 0}},    // [A, O]
        {{{10, 0}, {1, 0}}, 0, {10, 0}, {}},        // touches at B only
        {{{12, 0}, {1, 0}}, 21, {}, {}},
    };
    for (const Case& c : cases)
    {
        Point2D point;
        LineSegment2D overlap;
        // The checks below go by the code returned, so a point or overlap is read only when the
        // call reported one.
        int code = s.ClassifyToRay(c.ray, point, overlap);
        EXPECT_EQ(code, c.code) << c.ray.origin.x << "," << c.ray.origin.y;
        if (code == 0)
        {
            ExpectPointNear(point, c.a);
        }
        if (code == 19)
        {
            EXPECT_EQ(overlap.pointA, c.a);
            EXPECT_EQ(overlap.pointB, c.b);
        }
    }

    // Starts away from the expected answer, so an output left unwritten would show.
    Point2D point(-1, -1);
    // The direction need not have unit length: from (3, 8), four steps of (0, -2) reach (3, 0). A
    // line has no start or end, so only the segment's extent can turn a crossing into code 1, as
    // at x = 30.
    EXPECT_EQ(s.ClassifyToLine(Line2D(Point2D(3, 8), Vector2D(0, -2)), point), 0);
    ExpectPointNear(point, Point2D(3, 0));
    EXPECT_EQ(s.ClassifyToLine(Line2D(Point2D(30, 8), Vector2D(0, -2)), point), 1);
    EXPECT_EQ(s.ClassifyToLine(Line2D(Point2D(30, 0), Vector2D(1, 0)), point), 19);
    EXPECT_EQ(s.ClassifyToLine(Line2D(Point2D(30, 1), Vector2D(1, 0)), point), 20);
}

TEST(LineSegment2D, Predicates)
{
    // Perpendicular and parallel look at directions only, so the segments need not touch. Alligned
    // also needs both on one line, and accepts opposite directions.
    const LineSegment2D s = Seg(0, 0, 10, 0);
    EXPECT_TRUE(s.Perpendicular(Seg(3, 3, 3, 9)));
    EXPECT_TRUE(s.Parallel(Seg(3, 3, 9, 3)));
    EXPECT_FALSE(s.Alligned(Seg(3, 3, 9, 3)));
    EXPECT_TRUE(s.Alligned(Seg(30, 0, 9, 0)));
    EXPECT_NEAR(s.AngleBetween(Seg(0, 0, 0, 4)), 1.5707963f, 1e-6f);  // radians
    EXPECT_FLOAT_EQ(s.AngleBetween(Seg(1, 1, 7, 1)), 0.0f);
}

TEST(Circle2D, AgainstCircle)
{
    struct Case
    {
        Circle2D other;
        int code;
    };
    const Circle2D c(Point2D(0, 0), 5);
    // The codes follow from the centre distance d and the radii. For d = 3 and radii 5 and 2, d
    // equals 5 - 2: touching from inside. For d = 8, radius 3 gives 5 + 3 = 8, touching from
    // outside, and radius 4 gives a sum of 9, so the rims cross. A radius of 0 on the rim fits
    // both touching cases and is reported as the inner one.
    const Case cases[] = {
        {{{1, 0}, 1}, 26},     // wholly inside this one
        {{{0, 0}, 50}, 3},     // this one inside it
        {{{0, 0}, 5}, 19},     // identical
        {{{3, 0}, 2}, 27},     // touching from inside
        {{{20, 0}, 1}, 2},     // apart
        {{{8, 0}, 3}, 28},     // touching from outside
        {{{8, 0}, 4}, 15},     // crossing
        {{{5, 0}, 0}, 27},     // radius 0 on the rim
    };
    for (const Case& k : cases)
    {
        Point2D points[2];
        EXPECT_EQ(c.ClassifyToCircle(k.other, points), k.code) << k.other.center.x << " r " << k.other.radius;
    }

    Point2D points[2];
    ASSERT_EQ(c.ClassifyToCircle(Circle2D(Point2D(8, 0), 3), points), 28);
    ExpectPointNear(points[0], Point2D(5, 0));
    // Two circles of radius 5 with centres 6 apart cross at x = 3, at heights of plus and minus
    // sqrt(25 - 9) = 4. The order of the two points is fixed too.
    ASSERT_EQ(Circle2D(Point2D(0, 0), 5).ClassifyToCircle(Circle2D(Point2D(6, 0), 5), points), 15);
    ExpectPointNear(points[0], Point2D(3, 4));
    ExpectPointNear(points[1], Point2D(3, -4));
    // A default circle has radius 1, not 0.
    EXPECT_EQ(Circle2D().radius, 1.0f);
}
