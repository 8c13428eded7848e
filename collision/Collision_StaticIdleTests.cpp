// Tests of an object that does not move against one static segment or
// circle: its shapes are classified once at its pose, every contact is
// appended to one entry (penetration 0), and the entry is committed when
// anything touched. Resting objects thus keep reporting what they stand on.

#include "Collision_DynamicObject.h"
#include "Collision_NarrowPhase.h"
#include "Collision_StaticShapes.h"
#include "Math_ResultCodes.h"

namespace Collision2D
{

using namespace Narrow;

namespace
{

bool ContactFromCode(int code, const Math::Point2D points[2], Contact& contact)
{
    switch (code)
    {
    case Math::ResultTangent:
    case Math::ResultOneCirclePoint:
    case Math::ResultTouchInside:
    case Math::ResultTouchOutside:
        contact.count = 1;
        contact.points[0] = points[0];
        return true;
    case Math::ResultTwoPoints:
        contact.count = 2;
        contact.points[0] = points[0];
        contact.points[1] = points[1];
        return true;
    default:
        return false;
    }
}

void CommitIdleEntry(DynamicObject& object, SHAPE_C& entry, std::uint32_t id, std::int32_t userId,
                     Marrowgate::GameObject* owner)
{
    entry.id = static_cast<std::int32_t>(id);
    entry.contactPosition = object.oldPosition;
    entry.contactOrientation = object.oldOrientation;
    entry.userId = static_cast<std::uint32_t>(userId);
    entry.owner = owner;
}

} // namespace

void DynamicObject::TestStaticLineSegment(StaticCollisionLineSegment* segment, const std::uint8_t* layer)
{
    if (!segment || !segment->GetLineSegment())
        return;
    const Math::LineSegment2D& target = *segment->GetLineSegment();
    const Math::Vector2D front = FrontNormalOf(target);
    LNS_C& entry = results.NextLineSegment();
    entry.numberOfIntersectedPoints = 0;
    MergedEntry merged(entry);
    bool touched = false;

    const std::size_t segments = SegmentCount(*this);
    for (std::size_t k = 0; k < segments; ++k)
    {
        Contact contact;
        Math::LineSegment2D overlap;
        const int code = oldLineSegments[k].ClassifyToLineSegment(target, contact.points[0], overlap);
        if (code == Math::ResultCoincident)
        {
            contact.count = 2;
            contact.points[0] = overlap.pointA;
            contact.points[1] = overlap.pointB;
        }
        else if (code != Math::ResultOnePoint)
            continue;
        contact.normal = front;
        merged.Append(contact, ShapeKind::LineSegment, SegmentUserId(*this, k));
        touched = true;
    }
    const std::size_t circles = CircleCount(*this);
    for (std::size_t k = 0; k < circles; ++k)
    {
        Math::Point2D points[2];
        Contact contact;
        if (!ContactFromCode(oldCircles[k].ClassifyToLineSegment(target, points), points, contact))
            continue;
        contact.normal = front;
        merged.Append(contact, ShapeKind::Circle, CircleUserId(*this, k));
        touched = true;
    }

    if (!touched)
        return;
    CommitIdleEntry(*this, entry,
                    EncodeCollisionId(static_cast<std::uint32_t>(segment->GetId()) + kStaticLineSegmentBase, *layer,
                                      segment->z),
                    segment->GetUserId(), segment->GetOwner());
    results.AddLineSegment();
}

void DynamicObject::TestStaticCircle(StaticCollisionCircle* circle, const std::uint8_t* layer)
{
    if (!circle || !circle->GetCircle())
        return;
    const Math::Circle2D& target = *circle->GetCircle();
    CIR_C& entry = results.NextCircle();
    entry.numberOfIntersectedPoints = 0;
    MergedEntry merged(entry);
    bool touched = false;

    const std::size_t segments = SegmentCount(*this);
    for (std::size_t k = 0; k < segments; ++k)
    {
        const Math::LineSegment2D& own = oldLineSegments[k];
        Math::Point2D points[2];
        Contact contact;
        if (!ContactFromCode(own.ClassifyToCircle(target, points), points, contact))
            continue;
        // The segment's back, as it stands in the world.
        contact.normal = RightNormalOf(DirectionOf(own));
        merged.Append(contact, ShapeKind::LineSegment, SegmentUserId(*this, k));
        touched = true;
    }
    const std::size_t circles = CircleCount(*this);
    for (std::size_t k = 0; k < circles; ++k)
    {
        const Math::Circle2D& own = oldCircles[k];
        Math::Point2D points[2];
        const int code = own.ClassifyToCircle(target, points);
        if (code != Math::ResultTwoPoints && code != Math::ResultTouchInside && code != Math::ResultTouchOutside)
            continue;
        Contact contact;
        ContactFromCode(code, points, contact);
        contact.normal = NormalizedCopy(own.center - target.center);
        merged.Append(contact, ShapeKind::Circle, CircleUserId(*this, k));
        touched = true;
    }

    if (!touched)
        return;
    CommitIdleEntry(*this, entry,
                    EncodeCollisionId(static_cast<std::uint32_t>(circle->GetId()) + kStaticCircleBase, *layer,
                                      circle->z),
                    circle->GetUserId(), circle->GetOwner());
    results.AddCircle();
}

} // namespace Collision2D
