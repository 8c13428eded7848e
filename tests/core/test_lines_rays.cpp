/*
 * Checks how 2D rays and lines meet circles, segments and one another, and how rays reach Lua. The
 * classify calls return an integer code and write the geometry through output parameters, so a
 * test compares the code first and then the output that code fills. Rays and lines share the same
 * shapes in several tests, because the difference lies in the start point: a hit behind it counts
 * for a line and not for a ray. The code numbers differ between the two even for the same picture,
 * for instance 15 against 0 for two circle crossings. The last test needs a Lua state with the
 * metatable registered before anything is pushed.
 */
#include "Math_Circle2D.h"
#include "Math_Line2D.h"
#include "Math_LineSegment2D.h"
#include "Math_Ray2D.h"
#include "Math_Script.h"

#include <lua.hpp>

#include <gtest/gtest.h>

using namespace Math;

namespace
{
    // An absolute bound for computed points. Codes, and points expected to be passed through
    // unchanged, are compared exactly instead.
    constexpr float kLineTolerance = 1e-4f;

    // The axes are checked separately, so a failure names the coordinate that is off.
    void ExpectNear(const Point2D& actual, const Point2D& expected)
    {
        EXPECT_NEAR(actual.x, expected.x, kLineTolerance);
        EXPECT_NEAR(actual.y, expected.y, kLineTolerance);
    }
}

TEST(Ray2D, AgainstCircle)
{
    const Circle2D circle(Point2D(5, 0), 1);
    struct Case
    {
        Point2D origin;
        Vector2D direction;
        int code;
        Point2D first, second;
    };
    // The circle spans x = 4 to 6 on the axis. From (0,0) the hits lie 4 and 6 units ahead, so
    // both are returned, nearest first. From (5,0) they lie at -1 and +1, and just the one ahead
    // is kept, in the first slot.
    const Case cases[] = {
        {{0, 0}, {1, 0}, 15, {4, 0}, {6, 0}},
        {{5, 0}, {1, 0}, 14, {6, 0}, {}},   // starts inside: the exit point
        {{10, 0}, {1, 0}, 1, {}, {}},       // circle behind the start
        {{0, 1}, {1, 0}, 14, {5, 1}, {}},   // touching: discriminant exactly 0
        {{0, 5}, {1, 0}, 1, {}, {}},        // passes by
        {{0, 0}, {0, 0}, 1, {}, {}},        // no direction
    };
    for (const Case& c : cases)
    {
        // No case expects (-99,-99), so finding it afterwards shows that the slot was not written.
        // The array is refilled for each case so that one result cannot leak into the next.
        Point2D points[2] = {Point2D(-99, -99), Point2D(-99, -99)};
        Ray2D ray(c.origin, c.direction);
        EXPECT_EQ(ray.ClassifyToCircle(circle, points), c.code) << c.origin.x << "," << c.origin.y;
        if (c.code == 15 || c.code == 14)
        {
            ExpectNear(points[0], c.first);
        }
        if (c.code == 15)
        {
            ExpectNear(points[1], c.second);
        }
        else
        {
            // For codes 14 and 1 the second slot must be left as the caller had it, hence the
            // exact comparison.
            EXPECT_EQ(points[1], Point2D(-99, -99));
        }
    }
}

TEST(Ray2D, Tangent)
{
    // The line y = 1 touches this circle at (5,1). Starting from x = 10 and heading right, that
    // point is 5 units behind, so the ray refuses it, while the line through the same start
    // accepts it.
    const Circle2D circle(Point2D(5, 0), 1);
    Point2D point;
    EXPECT_TRUE(Ray2D(Point2D(0, 1), Vector2D(1, 0)).Tangent(circle, point));
    ExpectNear(point, Point2D(5, 1));
    EXPECT_FALSE(Ray2D(Point2D(10, 1), Vector2D(1, 0)).Tangent(circle, point));  // behind
    EXPECT_FALSE(Ray2D(Point2D(0, 0), Vector2D(1, 0)).Tangent(circle, point));   // crosses

    EXPECT_TRUE(Line2D(Point2D(10, 1), Vector2D(1, 0)).Tangent(circle, point));  // lines have no start
    ExpectNear(point, Point2D(5, 1));
}

TEST(Ray2D, AgainstRay)
{
    struct Case
    {
        Ray2D p, q;
        int code;
    };
    // The codes from 21 up share one carrier line and differ in what the rays have in common:
    // nothing (21), the stretch between the origins (22) or a whole ray (23). Opposite rays that
    // share an origin have one point in common, so they report 0 like an ordinary crossing. The
    // last row shows that direction length does not affect the code.
    const Case cases[] = {
        {{{0, 0}, {1, 0}}, {{5, -5}, {0, 1}}, 0},    // cross ahead of both
        {{{0, 0}, {1, 0}}, {{5, -5}, {0, -1}}, 1},   // cross behind q
        {{{0, 0}, {1, 0}}, {{0, 3}, {1, 0}}, 20},    // parallel apart
        {{{0, 0}, {1, 0}}, {{5, 0}, {1, 0}}, 23},    // same direction
        {{{0, 0}, {1, 0}}, {{5, 0}, {-1, 0}}, 22},   // facing each other
        {{{0, 0}, {-1, 0}}, {{5, 0}, {1, 0}}, 21},   // pointing apart
        {{{0, 0}, {-1, 0}}, {{0, 0}, {1, 0}}, 0},    // back to back at one origin
        {{{0, 0}, {2, 0}}, {{5, 0}, {3, 0}}, 23},    // same direction, not unit length
    };
    for (const Case& c : cases)
    {
        Point2D point(-99, -99);
        LineSegment2D segment;
        Ray2D ray;
        // Just the code is checked here; the outputs are examined below. The streamed values
        // identify the failing row by its second ray.
        EXPECT_EQ(c.p.ClassifyToRay(c.q, point, segment, ray), c.code)
            << c.q.origin.x << "," << c.q.origin.y << " " << c.q.direction.x << "," << c.q.direction.y;
    }

    // Each code has its own output: 0 fills the point, 23 the ray and 22 the segment. A caller
    // should read the one that matches the code.
    Point2D point;
    LineSegment2D segment;
    Ray2D ray;
    Ray2D(Point2D(0, 0), Vector2D(1, 0)).ClassifyToRay(Ray2D(Point2D(5, -5), Vector2D(0, 1)), point, segment, ray);
    ExpectNear(point, Point2D(5, 0));

    // Two rays running the same way overlap from the origin that lies further along, (5,0).
    // Swapping the operands must give the same answer, which catches code that just returns its
    // argument's origin.
    Ray2D(Point2D(0, 0), Vector2D(1, 0)).ClassifyToRay(Ray2D(Point2D(5, 0), Vector2D(1, 0)), point, segment, ray);
    EXPECT_EQ(ray.origin, Point2D(5, 0));
    Ray2D(Point2D(5, 0), Vector2D(1, 0)).ClassifyToRay(Ray2D(Point2D(0, 0), Vector2D(1, 0)), point, segment, ray);
    EXPECT_EQ(ray.origin, Point2D(5, 0));

    // The shared segment runs from the calling ray's origin to the argument's origin, so the order
    // of its end points depends on which ray makes the call.
    Ray2D(Point2D(0, 0), Vector2D(1, 0)).ClassifyToRay(Ray2D(Point2D(5, 0), Vector2D(-1, 0)), point, segment, ray);
    EXPECT_EQ(segment.pointA, Point2D(0, 0));
    EXPECT_EQ(segment.pointB, Point2D(5, 0));

    // Resetting the point ensures that the (0,0) read below was written by this call.
    point = Point2D(-99, -99);
    Ray2D(Point2D(0, 0), Vector2D(-1, 0)).ClassifyToRay(Ray2D(Point2D(0, 0), Vector2D(1, 0)), point, segment, ray);
    EXPECT_EQ(point, Point2D(0, 0));
}

TEST(Line2D, AgainstLinesRaysAndCircles)
{
    Point2D point(-99, -99);
    Line2D horizontal(Point2D(0, 0), Vector2D(1, 0));
    EXPECT_EQ(horizontal.ClassifyToLine(Line2D(Point2D(5, -5), Vector2D(0, 1)), point), 0);
    ExpectNear(point, Point2D(5, 0));
    // Direction (-2,0) is reversed and of another length, yet the line through (7,0) is the same
    // set of points, so 19 means coincident. Raising it by 1 gives 20, parallel and apart.
    EXPECT_EQ(horizontal.ClassifyToLine(Line2D(Point2D(7, 0), Vector2D(-2, 0)), point), 19);
    EXPECT_EQ(horizontal.ClassifyToLine(Line2D(Point2D(7, 1), Vector2D(2, 0)), point), 20);

    EXPECT_EQ(horizontal.ClassifyToRay(Ray2D(Point2D(5, -5), Vector2D(0, 1)), point), 0);
    ExpectNear(point, Point2D(5, 0));
    EXPECT_EQ(horizontal.ClassifyToRay(Ray2D(Point2D(5, -5), Vector2D(0, -1)), point), 1);
    // A ray lying on the line gets the same 19 as a coincident line; no overlap is returned, as it
    // would be the ray itself.
    EXPECT_EQ(horizontal.ClassifyToRay(Ray2D(Point2D(5, 0), Vector2D(1, 0)), point), 19);
    EXPECT_EQ(horizontal.ClassifyToRay(Ray2D(Point2D(5, 2), Vector2D(1, 0)), point), 20);
    // The ray's test is the line's with the line first.
    EXPECT_EQ(Ray2D(Point2D(5, -5), Vector2D(0, -1)).ClassifyToLine(horizontal, point), 1);

    const Circle2D circle(Point2D(5, 0), 1);
    Point2D points[2];
    // The hits lie at -6 and -4 along the direction, and the lower one comes first, so points[0]
    // is (4,0) although (6,0) is nearer to the start.
    EXPECT_EQ(Line2D(Point2D(10, 0), Vector2D(1, 0)).ClassifyToCircle(circle, points), 0);  // behind still counts
    ExpectNear(points[0], Point2D(4, 0));
    ExpectNear(points[1], Point2D(6, 0));
    EXPECT_EQ(Line2D(Point2D(0, 1), Vector2D(1, 0)).ClassifyToCircle(circle, points), 13);
    ExpectNear(points[0], Point2D(5, 1));
    EXPECT_EQ(Line2D(Point2D(0, 2), Vector2D(1, 0)).ClassifyToCircle(circle, points), 1);
    // With a zero direction the answer is a miss, even though the start is the circle's centre.
    EXPECT_EQ(Line2D(Point2D(5, 0), Vector2D(0, 0)).ClassifyToCircle(circle, points), 1);
}

TEST(Line2D, AnglesAndPredicates)
{
    // Angles come back in degrees and do not depend on vector length: (0,2) still gives 90.
    EXPECT_FLOAT_EQ(AngleBetween(Vector2D(1, 0), Vector2D(0, 2)), 90.0f);
    EXPECT_FLOAT_EQ(AngleBetween(Vector2D(1, 0), Vector2D(-3, 0)), 180.0f);
    EXPECT_FLOAT_EQ(AngleBetween(Vector2D(0.6f, 0.8f), Vector2D(0.6f, 0.8f)), 0.0f);  // no NaN from rounding
    // The origins differ on purpose: a and c run along y = 0 and y = 1 in opposite directions and
    // still count as parallel, since just the directions matter.
    Ray2D a(Point2D(0, 0), Vector2D(1, 0)), b(Point2D(3, 3), Vector2D(0, 5)), c(Point2D(1, 1), Vector2D(-4, 0));
    EXPECT_FLOAT_EQ(a.AngleBetween(b), 90.0f);
    EXPECT_TRUE(a.Perpendicular(b));
    EXPECT_FALSE(a.Parallel(b));
    EXPECT_TRUE(a.Parallel(c));
    Line2D l(Point2D(0, 0), Vector2D(1, 1)), m(Point2D(0, 0), Vector2D(-1, 1));
    EXPECT_TRUE(l.Perpendicular(m));
    EXPECT_FLOAT_EQ(l.AngleBetween(m), 90.0f);
}

TEST(Ray2D, SegmentAndLineTestsBelongToTheSegment)
{
    // The segment stands at x = 5 from y = -5 to 5. The line y = 9 would cross it at (5,9), past
    // the end, and so misses; y = 1 hits at (5,1).
    LineSegment2D segment(Point2D(5, -5), Point2D(5, 5));
    Point2D point;
    LineSegment2D overlap;
    EXPECT_EQ(Ray2D(Point2D(0, 0), Vector2D(1, 0)).ClassifyToLineSegment(segment, point, overlap), 0);
    ExpectNear(point, Point2D(5, 0));
    EXPECT_EQ(Ray2D(Point2D(6, 0), Vector2D(1, 0)).ClassifyToLineSegment(segment, point, overlap), 1);
    EXPECT_EQ(Line2D(Point2D(9, 9), Vector2D(-1, 0)).ClassifyToLineSegment(segment, point), 1);
    EXPECT_EQ(Line2D(Point2D(9, 1), Vector2D(-1, 0)).ClassifyToLineSegment(segment, point), 0);
    ExpectNear(point, Point2D(5, 1));
}

TEST(Ray2D, PushedToScriptsAsTheirAddressOrAsAnOwnedCopy)
{
    lua_State* state = luaL_newstate();
    // The metatable must be registered under this name before the push, which looks it up.
    // luaL_newmetatable also leaves the table on the stack, hence the pop.
    luaL_newmetatable(state, "Ray2D");
    lua_pop(state, 1);

    Ray2D ray(Point2D(1, 2), Vector2D(3, 4));
    ray.PushToScript(state);
    // The userdata holds a pointer, and it equals the address of the local ray: nothing was
    // copied, so the C++ object must outlive its use by scripts.
    EXPECT_EQ(*static_cast<Ray2D**>(lua_touserdata(state, -1)), &ray);
    // On failure lua_getmetatable pushes nothing, and the index -2 used below would then name the
    // userdata instead of its metatable, so the test stops here.
    ASSERT_TRUE(lua_getmetatable(state, -1));
    luaL_getmetatable(state, "Ray2D");
    EXPECT_TRUE(lua_rawequal(state, -1, -2));
    lua_settop(state, 0);

    Ray2D::PushCopyToScript(state, ray);
    // The pointer is read while the userdata is still on the stack, which keeps Lua from
    // collecting it.
    Ray2D* copy = *static_cast<Ray2D**>(lua_touserdata(state, -1));
    ASSERT_NE(copy, &ray);
    EXPECT_EQ(copy->origin, ray.origin);
    EXPECT_EQ(copy->direction, ray.direction);

    // A type without a registered metatable can still be pushed; the value simply arrives without
    // one.
    PushLineSegmentCopyToScript(state, LineSegment2D(Point2D(5, 6), Point2D(7, 8)));
    LineSegment2D* segment = *static_cast<LineSegment2D**>(lua_touserdata(state, -1));
    EXPECT_EQ(segment->pointB, Point2D(7, 8));
    EXPECT_FALSE(lua_getmetatable(state, -1));  // no "LineSegment2D" table registered
    lua_close(state);  // the copies go with the state

    ray.PushToScript(nullptr);  // no state: nothing happens
}
