/*
 * Pins the numeric contract of collision ids and the edge rules of rectangle math. An id is packed
 * by EncodeCollisionId, then either split again by DecodeCollisionId or mapped by
 * ResolveCollisionId to an object type and slot. The rectangle tests run table cases and chained
 * calls, some with the output aliasing an input. Rectangles are given as top, left, right, bottom
 * with y pointing up, so top is the larger value.
 */
#include "Collision_CollisionId.h"
#include "Collision_MarrowRect.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace Collision2D;

TEST(CollisionId, EncodesSlotLayerAndZ)
{
    // The value fills the low 16 bits, z starts at bit 16 and layer at bit 24: 2 * 16777216 + 1 *
    // 65536 + 9542 = 33629510, where 9542 is 7 + 9535.
    const CollisionId id = EncodeCollisionId(7 + kDynamicObjectBase, 2, 1);
    EXPECT_EQ(id, 33629510u);
    const DecodedCollisionId decoded = DecodeCollisionId(id);
    EXPECT_EQ(decoded.value, 9542u);
    EXPECT_EQ(decoded.layer, 2);
    EXPECT_EQ(decoded.z, 1);

    EXPECT_EQ(DecodeCollisionId(EncodeCollisionId(kDynamicObjectBase + 1, 0, 254)).z, 254);
}

TEST(CollisionId, ResolvesKindsByRange)
{
    struct Case
    {
        std::uint32_t value;
        bool found;
        std::int32_t type;
        std::uint32_t slot;
    };
    // A slot is the value minus the base of its range, and slot 0 never resolves: 535 fails, 536
    // gives circle slot 1, and 3535 is already the base of the line segments.
    const Case cases[] = {
        {0, false, kTypeUnset, 0},
        {534, false, kTypeUnset, 0},
        {535, false, kTypeUnset, 0},
        {536, true, kTypeStaticCircle, 1},
        {3534, true, kTypeStaticCircle, 2999},
        {3535, false, kTypeUnset, 0},
        {3540, true, kTypeStaticLineSegment, 5},
        {6535, false, kTypeUnset, 0},
        {7000, false, kTypeUnset, 0},
        {8000, false, kTypeUnset, 0},
        {8535, false, kTypeUnset, 0},
        {8536, true, kTypeTileMap, 1},
        {9535, false, kTypeUnset, 0},
        {9536, true, kTypeDynamicObject, 1},
        {65535, true, kTypeDynamicObject, 56000},
    };
    for (const Case& c : cases)
    {
        // A fresh target per case keeps a failed lookup from showing the previous case's type and
        // slot.
        CollisionIdTarget target;
        EXPECT_EQ(ResolveCollisionId(EncodeCollisionId(c.value, 3, 9), target), c.found) << c.value;
        EXPECT_EQ(target.type, c.type) << c.value;
        EXPECT_EQ(target.slot, c.slot) << c.value;
    }
}

TEST(CollisionId, ValueBeyondSixteenBitsSpillsIntoZ)
{
    // 9535 + 56001 is 65536, one past the low 16 bits, so the carry turns z from 0 into 1.
    EXPECT_EQ(DecodeCollisionId(EncodeCollisionId(kDynamicObjectBase + 56001, 0, 0)).z, 1);
}

namespace
{
MarrowRect Rect(float top, float left, float right, float bottom)
{
    return MarrowRect(top, left, right, bottom);
}

void ExpectRect(const MarrowRect& r, float top, float left, float right, float bottom, float tolerance = 0.0f)
{
    EXPECT_NEAR(r.top, top, tolerance);
    EXPECT_NEAR(r.left, left, tolerance);
    EXPECT_NEAR(r.right, right, tolerance);
    EXPECT_NEAR(r.bottom, bottom, tolerance);
}
} // namespace

TEST(MarrowRect, OverlapAndIntersection)
{
    struct Case
    {
        const char* name;
        MarrowRect a, b;
        bool overlap;
        int intersect;
    };
    // Touching counts as overlap, but an intersection needs an extent of at least 1: 0.9 in x
    // yields 0, while 9 to 10 on both axes yields 1.
    const Case cases[] = {
        {"shared edge", Rect(10, 0, 10, 0), Rect(10, 10, 20, 0), true, 0},
        {"shared corner", Rect(10, 0, 10, 0), Rect(20, 10, 20, 10), true, 0},
        {"0.9 in x", Rect(10, 0, 10, 0), Rect(10, 9.1f, 20, 0), true, 0},
        {"exactly 1", Rect(10, 0, 10, 0), Rect(10, 9, 20, 9), true, 1},
        {"disjoint", Rect(10, 0, 10, 0), Rect(10, 30, 40, 0), false, 0},
        {"inside", Rect(5, 2, 4, 3), Rect(10, 0, 10, 0), true, 1},
        {"outside", Rect(10, 0, 10, 0), Rect(5, 2, 4, 3), true, 1},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(IsRectangleOverlapping(c.a, c.b), c.overlap) << c.name;
        MarrowRect r;
        EXPECT_EQ(IntersectRectangles(c.a, c.b, r), c.intersect) << c.name;
    }
    MarrowRect r;
    // The output is written even when the result is 0, here inverted.
    IntersectRectangles(Rect(10, 0, 10, 0), Rect(10, 30, 40, 0), r);
    EXPECT_LT(r.right, r.left);
}

TEST(MarrowRect, UnionAndTransform)
{
    MarrowRect u;
    UniteRectangles(Rect(5, 0, 5, 0), Rect(8, -3, 2, 1), u);
    ExpectRect(u, 8, -3, 5, 0);
    UniteRectangles(u, u, u);
    ExpectRect(u, 8, -3, 5, 0);

    MarrowRect d;
    TransformRectangle(Rect(50, -500, 500, -50), d, 10, 20, 360.0f);
    ExpectRect(d, 70, -490, 510, -30);
    TransformRectangle(Rect(50, -500, 500, -50), d, 0, 0, 90.0f);
    ExpectRect(d, 500, -50, 50, -500, 0.01f);
    MarrowRect same = Rect(50, -500, 500, -50);
    TransformRectangle(same, same, 0, 0, 720.0f);
    ExpectRect(same, 50, -500, 500, -50, 0.01f);
    // The running bounds start at +-99999, not at infinity.
    TransformRectangle(Rect(10, 200000, 300000, -10), d, 0, 0, 1.0f);
    // Every corner lies beyond 99999, so the minimum never moves off its starting value.
    EXPECT_EQ(d.left, 99999.0f);
    TransformRectangle(Rect(-200000, -10, 10, -300000), d, 5, 5, 1.0f);
    // The offset is added after the bounds are gathered, hence the extra 5.
    EXPECT_EQ(d.top, -99999.0f + 5.0f);
}
