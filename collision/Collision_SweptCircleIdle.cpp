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

bool DynamicObject::SweepLineSegmentsIdleCircles(DynamicObject* other, const std::uint8_t*, float stepFraction,
                                                 float subStep, float* fraction)
{
    DynamicObject& a = *this;
    DynamicObject& b = *other;
    const float t0 = stepFraction * (subStep - 1.0f);
    const float t1 = stepFraction * subStep;
    const float remainingAfter = (static_cast<float>(a.subStepCount) - subStep) * stepFraction;
    float best = a.collisionThickness;
    bool hit = false;

    a.subStepPosition = a.TransformPointAtTime(Math::Point2D(), t1);
    PendingEntry entry(a, ShapeKind::Circle, fraction);
    PairSink sink(entry, ShapeKind::LineSegment);

    const std::size_t countA = SegmentCount(a);
    const std::size_t countB = CircleCount(b);
    for (std::size_t ia = 0; ia < countA; ++ia)
    {
        const PlacedSegment segA = PlaceSegment(a, ia, subStep, t0, t1);
        for (std::size_t ib = 0; ib < countB; ++ib)
        {
            SegmentIntoCircle half;
            half.mover = &a;
            half.a1 = segA.end.pointA;
            half.b1 = segA.end.pointB;
            half.circle = b.oldCircles[ib];
            half.subStepOrigin = a.subStepPosition;
            half.stepFraction = stepFraction;
            half.remainingAfter = remainingAfter;
            half.best = &best;
            sink.SetShapes(static_cast<std::uint32_t>(CircleUserId(b, ib)), segA.userId);
            hit = SweepSegmentIntoCircle(half, sink) || hit;
        }
    }

    if (hit)
        FinishIdlePair(entry, ShapeKind::LineSegment, b, ShapeKind::Circle);
    return hit;
}

bool DynamicObject::SweepCirclesIdleLineSegments(DynamicObject* other, const std::uint8_t*, float stepFraction,
                                                 float subStep, float* fraction)
{
    DynamicObject& a = *this;
    DynamicObject& b = *other;
    const float t0 = stepFraction * (subStep - 1.0f);
    const float t1 = stepFraction * subStep;
    float best = a.collisionThickness;
    bool hit = false;

    // The sub-step position is the one the segment sweeps of this sub-step left.
    PendingEntry entry(a, ShapeKind::LineSegment, fraction);
    PairSink sink(entry, ShapeKind::Circle);

    const std::size_t countA = CircleCount(a);
    const std::size_t countB = SegmentCount(b);
    for (std::size_t ia = 0; ia < countA; ++ia)
    {
        const PlacedCircle circleA = PlaceCircle(a, ia, subStep, t0, t1);
        for (std::size_t ib = 0; ib < countB; ++ib)
        {
            CircleOntoSegment half;
            half.mover = &a;
            half.c0 = circleA.start;
            half.c1 = circleA.end;
            half.radius = circleA.radius;
            half.finalCentre = circleA.final;
            half.segment = b.oldLineSegments[ib];
            half.subStepOrigin = a.subStepPosition;
            half.stepFraction = stepFraction;
            half.best = &best;
            sink.SetShapes(static_cast<std::uint32_t>(SegmentUserId(b, ib)), circleA.userId);
            hit = SweepCircleOntoSegment(half, sink) || hit;
        }
    }

    if (hit)
        FinishIdlePair(entry, ShapeKind::Circle, b, ShapeKind::LineSegment);
    return hit;
}

bool DynamicObject::SweepCirclesIdleCircles(DynamicObject* other, const std::uint8_t*, float stepFraction,
                                            float subStep, float* fraction)
{
    DynamicObject& a = *this;
    DynamicObject& b = *other;
    const float t0 = stepFraction * (subStep - 1.0f);
    const float t1 = stepFraction * subStep;
    float best = a.collisionThickness;
    bool hit = false;

    PendingEntry entry(a, ShapeKind::Circle, fraction);
    PairSink sink(entry, ShapeKind::Circle);

    const std::size_t countA = CircleCount(a);
    const std::size_t countB = CircleCount(b);
    for (std::size_t ia = 0; ia < countA; ++ia)
    {
        const PlacedCircle circleA = PlaceCircle(a, ia, subStep, t0, t1);
        for (std::size_t ib = 0; ib < countB; ++ib)
        {
            CircleOntoCircle half;
            half.c0 = circleA.start;
            half.c1 = circleA.end;
            half.radius = circleA.radius;
            half.held = b.oldCircles[ib].center;
            half.heldRadius = b.oldCircles[ib].radius;
            half.crossingReference = circleA.final;
            half.restingReference = a.oldCircles[ia].center;
            half.best = &best;
            sink.SetShapes(static_cast<std::uint32_t>(CircleUserId(b, ib)), circleA.userId);
            hit = SweepCircleOntoCircle(half, sink) || hit;
        }
    }

    if (hit)
        FinishIdlePair(entry, ShapeKind::Circle, b, ShapeKind::Circle);
    return hit;
}

} // namespace Collision2D
