// Tests with circles for two idle objects, at their poses: every touching
// pair of shapes adds one entry to each object, penetration 0, with the
// normal of the partner's shape as it stands in the world.

#include "Collision_DynamicObject.h"
#include "Collision_NarrowPhase.h"

namespace Collision2D
{

using namespace Narrow;

// Tries each of A's segments against each of B's circles and returns whether any pair touched.
// There is no early exit: with 2 segments and 3 circles all 6 pairs are tested, since each
// touching one needs its own record.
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
            // Room for two points, the most that a segment and a circle's outline can share.
            Math::Point2D points[2];
            Contact contact;
            if (!ContactFromCircleCode(segment.ClassifyToCircle(b.oldCircles[ib], points), points, contact))
                continue;
            // The back of A's segment faces the circle.
            contact.normal = RightNormalOf(DirectionOf(segment));
            contact.penetration = 0.0f;
            // B's shape kind comes before A's, while the ids run the other way, A's first.
            // Swapping either pair would record the shapes under the wrong object.
            RecordIdleContact(a, ShapeKind::Circle, ShapeKind::LineSegment, SegmentUserId(a, ia), b,
                              CircleUserId(b, ib), contact);
            touched = true;
        }
    }
    return touched;
}

// The mirror case of TestLineSegmentsCircles: A now brings the circles, so the two kinds passed to
// RecordIdleContact change places too.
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
            // Here the segment is B's, so its front normal serves as it is, where the other test
            // derives one from A's own segment.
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
            Contact contact;
            if (!ContactOfCircles(circleA, circleB, contact))
                continue;
            // Points from B's centre towards A's. With A at (3, 0) and B at (1, 0) the difference
            // is (2, 0) and the normal (1, 0); subtracting the other way round would turn it
            // against A.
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
