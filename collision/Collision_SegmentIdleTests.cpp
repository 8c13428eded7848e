// Segment-against-segment tests for pairs in which the partner does not
// move: the sweep of a moving object against an idle partner, and the test
// of two idle objects at their poses.

#include "Collision_DynamicObject.h"
#include "Collision_NarrowPhase.h"
#include "Collision_SweptSegmentHalf.h"

namespace Collision2D
{

using namespace Narrow;

// Sweeps each segment of this object over one sub-step against each segment of the resting
// partner. The candidates gather in one PairSide, and FinishIdleSweep turns them into the result
// and the fraction.
bool DynamicObject::SweepLineSegmentsIdleLineSegments(DynamicObject* other, const std::uint8_t*, float stepFraction,
                                                      float subStep, float* fraction)
{
    DynamicObject& a = *this;
    DynamicObject& b = *other;
    const auto [t0, t1] = SpanOfSubStep(stepFraction, subStep);
    // Counts the current sub-step as still to come: with stepFraction 0.25 and four sub-steps,
    // subStep 1 gives 1.0 and subStep 4 gives 0.25.
    const float remaining = stepFraction * (static_cast<float>(a.subStepCount) - subStep + 1.0f);

    const Math::Point2D originA = a.TransformPointAtTime(Math::Point2D(), t0);
    // Stored on the object, so the position at the end of the sub-step outlives this call.
    a.subStepPosition = a.TransformPointAtTime(Math::Point2D(), t1);

    PairSide side(a, ShapeKind::LineSegment, ShapeKind::LineSegment, fraction);

    const std::size_t countA = SegmentCount(a);
    const std::size_t countB = SegmentCount(b);
    for (std::size_t ia = 0; ia < countA; ++ia)
    {
        // Depends only on the moving segment, so it is placed once and reused for all partner
        // segments.
        const PlacedSegment segA = PlaceSegment(a, ia, subStep, t0, t1);
        const Math::Vector2D normalA0 = FrontNormalOf(segA.start);
        for (std::size_t ib = 0; ib < countB; ++ib)
        {
            // The partner rests, so its stored segment serves for the whole sub-step without being
            // placed at t0 and t1.
            const Math::LineSegment2D& target = b.oldLineSegments[ib];
            const Math::Vector2D normalB = FrontNormalOf(target);

            SegmentSweep half = SegmentSweepFor(a, segA, normalA0);
            half.target = target;
            half.targetNormal = normalB;
            half.parallelReference = normalB;
            half.startOrigin = originA;
            half.stepFraction = stepFraction;
            half.remaining = remaining;
            // Points at the best shared by all pairs, so a later pair is measured against what
            // earlier pairs found.
            half.best = &side.best;
            // Must come before the sweep, which reports into this sink. The partner's id goes
            // first, the moving segment's second.
            side.sink.SetShapes(static_cast<std::uint32_t>(SegmentUserId(b, ib)), segA.userId);
            side.Record(SweepSegmentAgainstSegment(half, side.sink));
        }
    }
    return FinishIdleSweep(side, b, ShapeKind::LineSegment);
}

// Visits all pairs without stopping at the first touch, so that each touching pair gets its own
// record. Without segments on either side the result is false.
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
            if (!ContactOfSegments(a.oldLineSegments[ia], target, contact))
                continue;
            // The partner's face as it stands in the world.
            contact.normal = FrontNormalOf(target);
            // Overwrites whatever depth ContactOfSegments left, so these records carry none.
            contact.penetration = 0.0f;
            RecordIdleContact(a, ShapeKind::LineSegment, ShapeKind::LineSegment, SegmentUserId(a, ia), b,
                              SegmentUserId(b, ib), contact);
            touched = true;
        }
    }
    return touched;
}

} // namespace Collision2D
