/*
 * Keeps collision segments, circles and hot spots in four ready-made forms: plain, mirrored both
 * ways, mirrored horizontally and mirrored vertically. The constructors work out the forms once,
 * SelectFlipVariant turns two flip flags into a choice, and Variant returns the chosen form
 * without further arithmetic. Save writes all four forms and Load reads them back in the same
 * order, so nothing is mirrored again on loading and both sides must change together. Load also
 * replaces the stored objects, which ends the life of references obtained from Variant before it.
 */
#include "Collision_DynamicShapes.h"

#include "Collision_Stream.h"

namespace Collision2D
{

FlipVariant SelectFlipVariant(std::uint8_t horizontalFlip, std::uint8_t verticalFlip)
{
    // The test for both flags has to come first, or a shape flipped both ways would be taken for a
    // horizontal flip. Any nonzero flag counts as set.
    if (horizontalFlip && verticalFlip)
        return kHVFlip;
    if (horizontalFlip)
        return kHFlip;
    if (verticalFlip)
        return kVFlip;
    return kNoFlip;
}

namespace
{

// Mirrored segments swap their end points so that their sense of travel, and
// with it the side their normal faces, stays the same on the mirrored shape.
Math::LineSegment2D MirrorSegment(const Math::LineSegment2D& s, float sx, float sy)
{
    // For the segment (1,2) to (3,4) and a horizontal flip, sx is -1 and sy is 1, which gives
    // (-3,4) to (-1,2).
    return Math::LineSegment2D(Math::Point2D(sx * s.pointB.x, sy * s.pointB.y),
                               Math::Point2D(sx * s.pointA.x, sy * s.pointA.y));
}

bool SaveSegment(Core::File& file, const Math::LineSegment2D& s)
{
    // The second point is written even if the first fails, because the call stands before "&& ok";
    // the failure still shows in the result.
    const bool ok = WriteVector(file, s.pointA);
    return WriteVector(file, s.pointB) && ok;
}

bool LoadSegment(Core::File& file, Math::LineSegment2D& s)
{
    // Reading stops at the first failure, unlike writing, and pointB then keeps its earlier value.
    return ReadVector(file, s.pointA) && ReadVector(file, s.pointB);
}

bool SaveCircle(Core::File& file, const Math::Circle2D& c)
{
    const bool ok = WriteVector(file, c.center);
    return WriteValue(file, c.radius) && ok;
}

bool LoadCircle(Core::File& file, Math::Circle2D& c)
{
    return ReadVector(file, c.center) && ReadValue(file, c.radius);
}

} // namespace

// All four forms are allocated even without makeFlips, when they are equal copies of the plain
// segment. Variant can therefore dereference whichever it picks.
DynamicCollisionLineSegment::DynamicCollisionLineSegment(const Math::Point2D& a, const Math::Point2D& b,
                                                         std::int32_t id, bool makeFlips)
    : userId(id)
{
    const Math::LineSegment2D plain(a, b);
    lineSegmentNoFlip = std::make_unique<Math::LineSegment2D>(plain);
    lineSegmentHVFlip = std::make_unique<Math::LineSegment2D>(makeFlips ? MirrorSegment(plain, -1, -1) : plain);
    lineSegmentHFlip = std::make_unique<Math::LineSegment2D>(makeFlips ? MirrorSegment(plain, -1, 1) : plain);
    lineSegmentVFlip = std::make_unique<Math::LineSegment2D>(makeFlips ? MirrorSegment(plain, 1, -1) : plain);
}

// Returns a reference to a segment this object owns, valid until Load or destruction. A value
// outside the three named cases falls back to the plain form.
const Math::LineSegment2D& DynamicCollisionLineSegment::Variant(FlipVariant variant) const
{
    switch (variant)
    {
    case kHVFlip: return *lineSegmentHVFlip;
    case kHFlip: return *lineSegmentHFlip;
    case kVFlip: return *lineSegmentVFlip;
    default: return *lineSegmentNoFlip;
    }
}

bool DynamicCollisionLineSegment::Save(Core::File& file) const
{
    // The order plain, both, horizontal, vertical, then the id is the stored layout that Load
    // relies on.
    bool ok = SaveSegment(file, *lineSegmentNoFlip);
    ok = SaveSegment(file, *lineSegmentHVFlip) && ok;
    ok = SaveSegment(file, *lineSegmentHFlip) && ok;
    ok = SaveSegment(file, *lineSegmentVFlip) && ok;
    return WriteValue(file, userId) && ok;
}

bool DynamicCollisionLineSegment::Load(Core::File& file)
{
    // The faces are renewed while the old segments still exist; the assignments that follow
    // destroy them.
    for (ShapeFace& face : variantFaces)
        face.Renew();
    lineSegmentNoFlip = std::make_unique<Math::LineSegment2D>();
    lineSegmentHVFlip = std::make_unique<Math::LineSegment2D>();
    lineSegmentHFlip = std::make_unique<Math::LineSegment2D>();
    lineSegmentVFlip = std::make_unique<Math::LineSegment2D>();
    // A failed read leaves the later forms default-made and the id unchanged, but no pointer is
    // null.
    return LoadSegment(file, *lineSegmentNoFlip) && LoadSegment(file, *lineSegmentHVFlip) &&
           LoadSegment(file, *lineSegmentHFlip) && LoadSegment(file, *lineSegmentVFlip) && ReadValue(file, userId);
}

DynamicCollisionCircle::DynamicCollisionCircle(const Math::Point2D& centre, float radius, std::int32_t id,
                                               bool makeFlips)
    : userId(id)
{
    const float sx[4] = {1, -1, -1, 1};
    const float sy[4] = {1, -1, 1, -1};
    // The three arrays share one index: 0 is plain, 1 both, 2 horizontal, 3 vertical. A centre of
    // (5,2) becomes (-5,2) at index 2, and the radius stays as it is.
    std::unique_ptr<Math::Circle2D>* variants[4] = {&circleNoFlip, &circleHVFlip, &circleHFlip, &circleVFlip};
    for (int v = 0; v < 4; ++v)
    {
        const float mx = makeFlips ? sx[v] : 1.0f;
        const float my = makeFlips ? sy[v] : 1.0f;
        *variants[v] = std::make_unique<Math::Circle2D>(Math::Point2D(mx * centre.x, my * centre.y), radius);
    }
}

const Math::Circle2D& DynamicCollisionCircle::Variant(FlipVariant variant) const
{
    switch (variant)
    {
    case kHVFlip: return *circleHVFlip;
    case kHFlip: return *circleHFlip;
    case kVFlip: return *circleVFlip;
    default: return *circleNoFlip;
    }
}

bool DynamicCollisionCircle::Save(Core::File& file) const
{
    bool ok = SaveCircle(file, *circleNoFlip);
    ok = SaveCircle(file, *circleHVFlip) && ok;
    ok = SaveCircle(file, *circleHFlip) && ok;
    ok = SaveCircle(file, *circleVFlip) && ok;
    return WriteValue(file, userId) && ok;
}

bool DynamicCollisionCircle::Load(Core::File& file)
{
    // As with segments, the faces are renewed before the circles are replaced.
    for (ShapeFace& face : variantFaces)
        face.Renew();
    circleNoFlip = std::make_unique<Math::Circle2D>();
    circleHVFlip = std::make_unique<Math::Circle2D>();
    circleHFlip = std::make_unique<Math::Circle2D>();
    circleVFlip = std::make_unique<Math::Circle2D>();
    return LoadCircle(file, *circleNoFlip) && LoadCircle(file, *circleHVFlip) && LoadCircle(file, *circleHFlip) &&
           LoadCircle(file, *circleVFlip) && ReadValue(file, userId);
}

DynamicCollisionHotSpot::DynamicCollisionHotSpot(const Math::Point2D& point, bool makeFlips)
{
    const float sx[4] = {1, -1, -1, 1};
    const float sy[4] = {1, -1, 1, -1};
    // This order must match the sign arrays, or a point would land in the wrong form. At index 3
    // the signs 1 and -1 turn (5,2) into (5,-2).
    std::unique_ptr<Math::Point2D>* variants[4] = {&hotSpotNoFlip, &hotSpotHVFlip, &hotSpotHFlip, &hotSpotVFlip};
    for (int v = 0; v < 4; ++v)
    {
        const float mx = makeFlips ? sx[v] : 1.0f;
        const float my = makeFlips ? sy[v] : 1.0f;
        *variants[v] = std::make_unique<Math::Point2D>(mx * point.x, my * point.y);
    }
}

const Math::Point2D& DynamicCollisionHotSpot::Variant(FlipVariant variant) const
{
    switch (variant)
    {
    case kHVFlip: return *hotSpotHVFlip;
    case kHFlip: return *hotSpotHFlip;
    case kVFlip: return *hotSpotVFlip;
    default: return *hotSpotNoFlip;
    }
}

bool DynamicCollisionHotSpot::Save(Core::File& file) const
{
    // A hot spot is stored as four points with no id after them, so its record is laid out
    // differently from those of the other shapes.
    bool ok = WriteVector(file, *hotSpotNoFlip);
    ok = WriteVector(file, *hotSpotHVFlip) && ok;
    ok = WriteVector(file, *hotSpotHFlip) && ok;
    return WriteVector(file, *hotSpotVFlip) && ok;
}

bool DynamicCollisionHotSpot::Load(Core::File& file)
{
    // All four points exist before reading starts, so a read that fails part way still leaves each
    // form usable by Variant.
    hotSpotNoFlip = std::make_unique<Math::Point2D>();
    hotSpotHVFlip = std::make_unique<Math::Point2D>();
    hotSpotHFlip = std::make_unique<Math::Point2D>();
    hotSpotVFlip = std::make_unique<Math::Point2D>();
    return ReadVector(file, *hotSpotNoFlip) && ReadVector(file, *hotSpotHVFlip) &&
           ReadVector(file, *hotSpotHFlip) && ReadVector(file, *hotSpotVFlip);
}

} // namespace Collision2D
