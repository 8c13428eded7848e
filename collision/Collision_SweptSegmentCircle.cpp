// The swept test between the segments of one moving object (A) and the
// circles of another (B), one sub-step at a time. A's segment is held at the
// sub-step end while B's circle is held at the sub-step start (A's side), then
// B's circle moves onto A's segment (B's side).

#include "Collision_DynamicObject.h"
#include "Collision_NarrowPhase.h"
#include "Collision_SweptCircleHalves.h"

namespace Collision2D
{

using namespace Narrow;

void DynamicObject::SweepLineSegmentsCircles(DynamicObject* other, const std::uint8_t*, float stepFraction,
                                             float subStep, float* fractionA, float* fractionB,
                                             const std::int32_t* subStepCount, std::uint8_t* hitA,
                                             std::uint8_t* hitB)
{
    DynamicObject& a = *this;
    DynamicObject& b = *other;
    const auto [t0, t1] = SpanOfSubStep(stepFraction, subStep);
    const float remainingAfter = (static_cast<float>(*subStepCount) - subStep) * stepFraction;

    a.subStepPosition = a.TransformPointAtTime(Math::Point2D(), t1);
    b.subStepPosition = b.TransformPointAtTime(Math::Point2D(), t1);

    // A hit a circle (its circle entry); B hit a segment (its segment entry).
    PairSide sideA(a, ShapeKind::Circle, ShapeKind::LineSegment, fractionA);
    PairSide sideB(b, ShapeKind::LineSegment, ShapeKind::Circle, fractionB);

    const std::size_t countA = SegmentCount(a);
    const std::size_t countB = CircleCount(b);
    for (std::size_t ia = 0; ia < countA; ++ia)
    {
        const PlacedSegment segA = PlaceSegment(a, ia, subStep, t0, t1);
        for (std::size_t ib = 0; ib < countB; ++ib)
        {
            const PlacedCircle circleB = PlaceCircle(b, ib, subStep, t0, t1);

            SegmentIntoCircle halfA = SegmentIntoCircleFor(a, segA);
            halfA.circle = Math::Circle2D(circleB.start, circleB.radius);
            halfA.stepFraction = stepFraction;
            halfA.remainingAfter = remainingAfter;
            halfA.best = &sideA.best;
            halfA.examined = &sideA.examined;
            sideA.sink.SetShapes(static_cast<std::uint32_t>(circleB.userId), segA.userId);
            sideA.Record(SweepSegmentIntoCircle(halfA, sideA.sink));

            if (sideA.hit)
                continue;

            CircleOntoSegment halfB = CircleOntoSegmentFor(b, circleB);
            halfB.segment = segA.end;
            halfB.stepFraction = stepFraction;
            halfB.best = &sideB.best;
            halfB.examined = &sideB.examined;
            sideB.sink.SetShapes(static_cast<std::uint32_t>(segA.userId), circleB.userId);
            sideB.Record(SweepCircleOntoSegment(halfB, sideB.sink));
        }
    }

    FinishPair(sideA, sideB, hitA, hitB);
}

} // namespace Collision2D
