// Tests with circles for two idle objects, at their poses: every touching
// pair of shapes adds one entry to each object, penetration 0, with the
// normal of the partner's shape as it stands in the world.

#include "Collision_DynamicObject.h"
#include "Collision_NarrowPhase.h"
#include "Math_ResultCodes.h"

namespace Collision2D
{

using namespace Narrow;

namespace
{

// Fills a contact from a classification against a circle: one point for a
// tangent or a single crossing, two for two crossings.
bool ContactFromCircleCode(int code, const Math::Point2D points[2], Contact& contact)
{
    if (code == Math::ResultTangent || code == Math::ResultOneCirclePoint || code == Math::ResultTouchInside ||
        code == Math::ResultTouchOutside)
    {
        contact.count = 1;
        contact.points[0] = points[0];
        return true;
    }
    if (code == Math::ResultTwoPoints)
    {
        contact.count = 2;
        contact.points[0] = points[0];
        contact.points[1] = points[1];
        return true;
    }
    return false;
}

// Writes A's entry, mirrors it into B's and commits A's, then B's.
void RecordIdleContact(DynamicObject& a, ShapeKind hitOnB, ShapeKind ownShapeA, std::int32_t ownUserIdA,
                       DynamicObject& b, std::int32_t userIdB, const Contact& contact)
{
    float unused = kNoFraction;
    PendingEntry entryA(a, hitOnB, &unused);
    PendingEntry entryB(b, ownShapeA, &unused);
    WritePairEntry(entryA.Entry(), contact, static_cast<std::uint32_t>(userIdB), ownShapeA, ownUserIdA);
    MirrorEntry(entryA.Entry(), ownShapeA, entryB.Entry(), hitOnB);
    entryA.MarkWritten();
    entryB.MarkWritten();
    entryA.Commit();
    entryB.Commit();
}

} // namespace

bool DynamicObject::TestLineSegmentsCircles(DynamicObject* other, const std::uint8_t*)
{
    DynamicObject& a = *this;
    DynamicObject& b = *other;
    bool touched = false;
    const std::size_t countA = SegmentCount(a);
    const std::size_t countB = CircleCount(b);
    for (std::size_t ia = 0; ia < countA; ++ia)
    {
        const Math::LineSegment2D& segment = a.oldLineSegments[ia];
        for (std::size_t ib = 0; ib < countB; ++ib)
        {
            Math::Point2D points[2];
            Contact contact;
            if (!ContactFromCircleCode(segment.ClassifyToCircle(b.oldCircles[ib], points), points, contact))
                continue;
            // The back of A's segment faces the circle.
            contact.normal = RightNormalOf(DirectionOf(segment));
            contact.penetration = 0.0f;
            RecordIdleContact(a, ShapeKind::Circle, ShapeKind::LineSegment, SegmentUserId(a, ia), b,
                              CircleUserId(b, ib), contact);
            touched = true;
        }
    }
    return touched;
}

bool DynamicObject::TestCirclesLineSegments(DynamicObject* other, const std::uint8_t*)
{
    DynamicObject& a = *this;
    DynamicObject& b = *other;
    bool touched = false;
    const std::size_t countA = CircleCount(a);
    const std::size_t countB = SegmentCount(b);
    for (std::size_t ia = 0; ia < countA; ++ia)
    {
        const Math::Circle2D& circle = a.oldCircles[ia];
        for (std::size_t ib = 0; ib < countB; ++ib)
        {
            const Math::LineSegment2D& segment = b.oldLineSegments[ib];
            Math::Point2D points[2];
            Contact contact;
            if (!ContactFromCircleCode(circle.ClassifyToLineSegment(segment, points), points, contact))
                continue;
            contact.normal = FrontNormalOf(segment);
            contact.penetration = 0.0f;
            RecordIdleContact(a, ShapeKind::LineSegment, ShapeKind::Circle, CircleUserId(a, ia), b,
                              SegmentUserId(b, ib), contact);
            touched = true;
        }
    }
    return touched;
}

bool DynamicObject::TestCirclesCircles(DynamicObject* other, const std::uint8_t*)
{
    DynamicObject& a = *this;
    DynamicObject& b = *other;
    bool touched = false;
    const std::size_t countA = CircleCount(a);
    const std::size_t countB = CircleCount(b);
    for (std::size_t ia = 0; ia < countA; ++ia)
    {
        const Math::Circle2D& circleA = a.oldCircles[ia];
        for (std::size_t ib = 0; ib < countB; ++ib)
        {
            const Math::Circle2D& circleB = b.oldCircles[ib];
            Math::Point2D points[2];
            const int code = circleA.ClassifyToCircle(circleB, points);
            // Circles inside one another, or identical, give nothing.
            if (code != Math::ResultTwoPoints && code != Math::ResultTouchInside && code != Math::ResultTouchOutside)
                continue;
            Contact contact;
            ContactFromCircleCode(code, points, contact);
            contact.normal = NormalizedCopy(circleA.center - circleB.center);
            contact.penetration = 0.0f;
            RecordIdleContact(a, ShapeKind::Circle, ShapeKind::Circle, CircleUserId(a, ia), b, CircleUserId(b, ib),
                              contact);
            touched = true;
        }
    }
    return touched;
}

} // namespace Collision2D
