// Tests of an object that does not move against one static segment or
// circle: its shapes are classified once at its pose, every contact is
// appended to one entry (penetration 0), and the entry is committed when
// anything touched. Resting objects thus keep reporting what they stand on.

#include "Collision_DynamicObject.h"
#include "Collision_NarrowPhase.h"
#include "Collision_StaticShapes.h"

namespace Collision2D
{

using namespace Narrow;

namespace
{

// The entry of an idle object stands at its old pose.
void WriteIdlePose(const DynamicObject& object, SHAPE_C& entry)
{
    // Being idle, the object has one pose for the whole step, so the old pose serves as the pose
    // at contact.
    entry.contactPosition = object.oldPosition;
    entry.contactOrientation = object.oldOrientation;
}

} // namespace

// Unpacks the static and forwards to the overload below; a null segment is skipped without
// touching the results.
void DynamicObject::TestStaticLineSegment(StaticCollisionLineSegment* segment, const std::uint8_t* layer)
{
    if (segment)
        TestStaticLineSegment(segment->GetLineSegment(), *segment, layer);
}

// Classifies each own segment and circle at the old pose against the target and merges the touches
// into one entry. A static without a shape is skipped, and layer is read only once something
// touched.
void DynamicObject::TestStaticLineSegment(const Math::LineSegment2D* shape, const StaticCollisionLineSegment& segment,
                                          const std::uint8_t* layer)
{
    if (!shape)
        return;
    const Math::LineSegment2D& target = *shape;
    const Math::Vector2D front = FrontNormalOf(target);
    // The entry is filled in place but counts only after AddLineSegment, so the early return for
    // no touch leaves nothing committed. Its point count has to be cleared before contacts are
    // appended.
    LNS_C& entry = results.NextLineSegment();
    entry.numberOfIntersectedPoints = 0;
    MergedEntry merged(entry);
    bool touched = false;

    const std::size_t segments = SegmentCount(*this);
    for (std::size_t k = 0; k < segments; ++k)
    {
        Contact contact;
        if (!ContactOfSegments(oldLineSegments[k], target, contact))
            continue;
        // Whatever shape touched, the normal is the static segment's front, so it replaces the one
        // in the contact.
        contact.normal = front;
        merged.Append(contact, ShapeKind::LineSegment, SegmentUserId(*this, k));
        touched = true;
    }
    const std::size_t circles = CircleCount(*this);
    for (std::size_t k = 0; k < circles; ++k)
    {
        Math::Point2D points[2];
        Contact contact;
        if (!ContactFromCircleCode(oldCircles[k].ClassifyToLineSegment(target, points), points, contact))
            continue;
        contact.normal = front;
        merged.Append(contact, ShapeKind::Circle, CircleUserId(*this, k));
        touched = true;
    }

    if (!touched)
        return;
    WriteStaticIdentity(entry, segment, kStaticLineSegmentBase, *layer);
    WriteIdlePose(*this, entry);
    results.AddLineSegment();
}

// Same forwarding as for segments: null is ignored, and the shape is taken from the static.
void DynamicObject::TestStaticCircle(StaticCollisionCircle* circle, const std::uint8_t* layer)
{
    if (circle)
        TestStaticCircle(circle->GetCircle(), *circle, layer);
}

// Mirrors the segment test, but the normal differs by own shape: own segments use their right
// normal, own circles the line between the centres.
void DynamicObject::TestStaticCircle(const Math::Circle2D* shape, const StaticCollisionCircle& circle,
                                     const std::uint8_t* layer)
{
    if (!shape)
        return;
    const Math::Circle2D& target = *shape;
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
        if (!ContactFromCircleCode(own.ClassifyToCircle(target, points), points, contact))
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
        Contact contact;
        if (!ContactOfCircles(own, target, contact))
            continue;
        // Points from the static's centre to the object's: own centre (3, 4) against a target at
        // (0, 0) gives (0.6, 0.8).
        contact.normal = NormalizedCopy(own.center - target.center);
        merged.Append(contact, ShapeKind::Circle, CircleUserId(*this, k));
        touched = true;
    }

    if (!touched)
        return;
    // Identity and pose are written once, after all contacts were merged and just before the entry
    // is committed.
    WriteStaticIdentity(entry, circle, kStaticCircleBase, *layer);
    WriteIdlePose(*this, entry);
    results.AddCircle();
}

} // namespace Collision2D
