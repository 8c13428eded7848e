// Segment-against-segment tests for pairs in which the partner does not
// move: the sweep of a moving object against an idle partner, and the test
// of two idle objects at their poses.

#include "Collision_DynamicObject.h"
#include "Collision_NarrowPhase.h"
#include "Collision_SweptSegmentHalf.h"
#include "Math_ResultCodes.h"

namespace Collision2D
{

using namespace Narrow;

bool DynamicObject::SweepLineSegmentsIdleLineSegments(DynamicObject* other, const std::uint8_t*, float stepFraction,
                                                      float subStep, float* fraction)
{
    DynamicObject& a = *this;
    DynamicObject& b = *other;
    const float t0 = stepFraction * (subStep - 1.0f);
    const float t1 = stepFraction * subStep;
    const float remaining = stepFraction * (static_cast<float>(a.subStepCount) - subStep + 1.0f);
    float best = a.collisionThickness;
    bool hit = false;

    const Math::Point2D originA = a.TransformPointAtTime(Math::Point2D(), t0);
    a.subStepPosition = a.TransformPointAtTime(Math::Point2D(), t1);

    PendingEntry entry(a, ShapeKind::LineSegment, fraction);
    PairSink sink(entry, ShapeKind::LineSegment);

    const std::size_t countA = SegmentCount(a);
    const std::size_t countB = SegmentCount(b);
    for (std::size_t ia = 0; ia < countA; ++ia)
    {
        const PlacedSegment segA = PlaceSegment(a, ia, subStep, t0, t1);
        const Math::Vector2D normalA0 = FrontNormalOf(segA.start);
        for (std::size_t ib = 0; ib < countB; ++ib)
        {
            const Math::LineSegment2D& target = b.oldLineSegments[ib];
            const Math::Vector2D normalB = FrontNormalOf(target);

            SegmentSweep half;
            half.mover = &a;
            half.start = segA.start;
            half.end = segA.end;
            half.finalA = segA.finalA;
            half.finalB = segA.finalB;
            half.ownNormal = normalA0;
            half.target = target;
            half.targetNormal = normalB;
            half.parallelReference = normalB;
            half.startOrigin = originA;
            half.subStepOrigin = a.subStepPosition;
            half.stepFraction = stepFraction;
            half.remaining = remaining;
            half.best = &best;
            sink.SetShapes(static_cast<std::uint32_t>(SegmentUserId(b, ib)), segA.userId);
            hit = SweepSegmentAgainstSegment(half, sink) || hit;
        }
    }

    if (hit)
        FinishIdlePair(entry, ShapeKind::LineSegment, b, ShapeKind::LineSegment);
    return hit;
}

bool DynamicObject::TestLineSegmentsLineSegments(DynamicObject* other, const std::uint8_t*)
{
    DynamicObject& a = *this;
    DynamicObject& b = *other;
    bool touched = false;

    const std::size_t countA = SegmentCount(a);
    const std::size_t countB = SegmentCount(b);
    for (std::size_t ia = 0; ia < countA; ++ia)
    {
        for (std::size_t ib = 0; ib < countB; ++ib)
        {
            const Math::LineSegment2D& target = b.oldLineSegments[ib];
            Contact contact;
            Math::LineSegment2D overlap;
            const int code = a.oldLineSegments[ia].ClassifyToLineSegment(target, contact.points[0], overlap);
            if (code == Math::ResultCoincident)
            {
                contact.count = 2;
                contact.points[0] = overlap.pointA;
                contact.points[1] = overlap.pointB;
            }
            else if (code != Math::ResultOnePoint)
                continue;
            // The partner's face as it stands in the world.
            contact.normal = FrontNormalOf(target);
            contact.penetration = 0.0f;

            float unused = kNoFraction;
            PendingEntry entryA(a, ShapeKind::LineSegment, &unused);
            PendingEntry entryB(b, ShapeKind::LineSegment, &unused);
            WritePairEntry(entryA.Entry(), contact, static_cast<std::uint32_t>(SegmentUserId(b, ib)),
                           ShapeKind::LineSegment, SegmentUserId(a, ia));
            MirrorEntry(entryA.Entry(), ShapeKind::LineSegment, entryB.Entry(), ShapeKind::LineSegment);
            entryA.MarkWritten();
            entryB.MarkWritten();
            entryA.Commit();
            entryB.Commit();
            touched = true;
        }
    }
    return touched;
}

} // namespace Collision2D
