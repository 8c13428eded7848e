// The sweeps that involve circles for pairs in which the partner does not
// move: the partner's shapes are taken at their pose, only the mover's
// motion counts, and after a hit the partner gets the mirror of the mover's
// entry.

#include "Collision_DynamicObject.h"
#include "Collision_NarrowPhase.h"
#include "Collision_SweptCircleHalves.h"

namespace Collision2D
{

using namespace Narrow;

// Tests each line segment of this object against each circle of other. No hit ends the loops
// early: one PairSide gathers the outcome of all pairs, and FinishIdleSweep turns it into the
// return value. The sub-step position stored here outlives the call, and
// SweepCirclesIdleLineSegments relies on it.
bool DynamicObject::SweepLineSegmentsIdleCircles(DynamicObject* other, const std::uint8_t*, float stepFraction,
                                                 float subStep, float* fraction)
{
    DynamicObject& a = *this;
    DynamicObject& b = *other;
    const auto [t0, t1] = SpanOfSubStep(stepFraction, subStep);
    // Time left after this sub-step: with 4 sub-steps of 0.25, subStep 1 gives (4 - 1) * 0.25 =
    // 0.75 and subStep 4 gives 0.
    const float remainingAfter = (static_cast<float>(a.subStepCount) - subStep) * stepFraction;

    // Must be set before the loops, because SegmentIntoCircleFor copies it into each half.
    a.subStepPosition = a.TransformPointAtTime(Math::Point2D(), t1);
    PairSide side(a, ShapeKind::Circle, ShapeKind::LineSegment, fraction);

    const std::size_t countA = SegmentCount(a);
    const std::size_t countB = CircleCount(b);
    for (std::size_t ia = 0; ia < countA; ++ia)
    {
        const PlacedSegment segA = PlaceSegment(a, ia, subStep, t0, t1);
        for (std::size_t ib = 0; ib < countB; ++ib)
        {
            SegmentIntoCircle half = SegmentIntoCircleFor(a, segA);
            half.circle = b.oldCircles[ib];
            half.stepFraction = stepFraction;
            half.remainingAfter = remainingAfter;
            // All pairs point at the same value, so what one pair leaves there carries over to the
            // next.
            half.best = &side.best;
            // The partner's id goes first, the mover's second. Both are set before the sweep,
            // which hands its contacts to this sink.
            side.sink.SetShapes(static_cast<std::uint32_t>(CircleUserId(b, ib)), segA.userId);
            side.Record(SweepSegmentIntoCircle(half, side.sink));
        }
    }
    return FinishIdleSweep(side, b, ShapeKind::Circle);
}

// Tests the mover's circles against the partner's segments. It does not compute a.subStepPosition,
// though CircleOntoSegmentFor copies it; a value left from another sub-step would carry the
// segment's ends back about the wrong origin.
bool DynamicObject::SweepCirclesIdleLineSegments(DynamicObject* other, const std::uint8_t*, float stepFraction,
                                                 float subStep, float* fraction)
{
    DynamicObject& a = *this;
    DynamicObject& b = *other;
    const auto [t0, t1] = SpanOfSubStep(stepFraction, subStep);

    // The sub-step position is the one the segment sweeps of this sub-step left.
    PairSide side(a, ShapeKind::LineSegment, ShapeKind::Circle, fraction);

    const std::size_t countA = CircleCount(a);
    const std::size_t countB = SegmentCount(b);
    for (std::size_t ia = 0; ia < countA; ++ia)
    {
        const PlacedCircle circleA = PlaceCircle(a, ia, subStep, t0, t1);
        for (std::size_t ib = 0; ib < countB; ++ib)
        {
            // The optional segment direction, path length and path direction stay null, so the
            // sweep finds them itself.
            CircleOntoSegment half = CircleOntoSegmentFor(a, circleA);
            half.segment = b.oldLineSegments[ib];
            half.stepFraction = stepFraction;
            half.best = &side.best;
            side.sink.SetShapes(static_cast<std::uint32_t>(SegmentUserId(b, ib)), circleA.userId);
            side.Record(SweepCircleOntoSegment(half, side.sink));
        }
    }
    return FinishIdleSweep(side, b, ShapeKind::LineSegment);
}

// Unlike the other two sweeps, this one needs no sub-step position: CircleOntoCircle holds neither
// a mover nor an origin, just centres and radii. It can therefore run without the segment sweep
// before it.
bool DynamicObject::SweepCirclesIdleCircles(DynamicObject* other, const std::uint8_t*, float stepFraction,
                                            float subStep, float* fraction)
{
    DynamicObject& a = *this;
    DynamicObject& b = *other;
    const auto [t0, t1] = SpanOfSubStep(stepFraction, subStep);

    PairSide side(a, ShapeKind::Circle, ShapeKind::Circle, fraction);

    const std::size_t countA = CircleCount(a);
    const std::size_t countB = CircleCount(b);
    for (std::size_t ia = 0; ia < countA; ++ia)
    {
        const PlacedCircle circleA = PlaceCircle(a, ia, subStep, t0, t1);
        for (std::size_t ib = 0; ib < countB; ++ib)
        {
            CircleOntoCircle half = CircleOntoCircleFor(circleA);
            half.held = b.oldCircles[ib].center;
            half.heldRadius = b.oldCircles[ib].radius;
            // A touch on the path is measured from the centre at the end of the frame step, an
            // overlap at the start from a's old centre.
            half.crossingReference = circleA.final;
            half.restingReference = a.oldCircles[ia].center;
            half.best = &side.best;
            side.sink.SetShapes(static_cast<std::uint32_t>(CircleUserId(b, ib)), circleA.userId);
            side.Record(SweepCircleOntoCircle(half, side.sink));
        }
    }
    return FinishIdleSweep(side, b, ShapeKind::Circle);
}

} // namespace Collision2D
