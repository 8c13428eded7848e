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
    const float t0 = stepFraction * (subStep - 1.0f);
    const float t1 = stepFraction * subStep;
    const float remainingAfter = (static_cast<float>(*subStepCount) - subStep) * stepFraction;
    float bestA = a.collisionThickness;
    float bestB = b.collisionThickness;
    bool examinedA = false;
    bool examinedB = false;
    bool hitInA = false;
    bool hitInB = false;

    a.subStepPosition = a.TransformPointAtTime(Math::Point2D(), t1);
    b.subStepPosition = b.TransformPointAtTime(Math::Point2D(), t1);

    // A hit a circle (its circle entry); B hit a segment (its segment entry).
    PendingEntry entryA(a, ShapeKind::Circle, fractionA);
    PendingEntry entryB(b, ShapeKind::LineSegment, fractionB);
    PairSink sinkA(entryA, ShapeKind::LineSegment);
    PairSink sinkB(entryB, ShapeKind::Circle);

    const std::size_t countA = SegmentCount(a);
    const std::size_t countB = CircleCount(b);
    for (std::size_t ia = 0; ia < countA; ++ia)
    {
        const PlacedSegment segA = PlaceSegment(a, ia, subStep, t0, t1);
        for (std::size_t ib = 0; ib < countB; ++ib)
        {
            const PlacedCircle circleB = PlaceCircle(b, ib, subStep, t0, t1);

            SegmentIntoCircle halfA;
            halfA.mover = &a;
            halfA.a1 = segA.end.pointA;
            halfA.b1 = segA.end.pointB;
            halfA.circle = Math::Circle2D(circleB.start, circleB.radius);
            halfA.subStepOrigin = a.subStepPosition;
            halfA.stepFraction = stepFraction;
            halfA.remainingAfter = remainingAfter;
            halfA.best = &bestA;
            halfA.examined = &examinedA;
            sinkA.SetShapes(static_cast<std::uint32_t>(circleB.userId), segA.userId);
            hitInA = SweepSegmentIntoCircle(halfA, sinkA) || hitInA;

            if (hitInA)
                continue;

            CircleOntoSegment halfB;
            halfB.mover = &b;
            halfB.c0 = circleB.start;
            halfB.c1 = circleB.end;
            halfB.radius = circleB.radius;
            halfB.finalCentre = circleB.final;
            halfB.segment = segA.end;
            halfB.subStepOrigin = b.subStepPosition;
            halfB.stepFraction = stepFraction;
            halfB.best = &bestB;
            halfB.examined = &examinedB;
            sinkB.SetShapes(static_cast<std::uint32_t>(segA.userId), circleB.userId);
            hitInB = SweepCircleOntoSegment(halfB, sinkB) || hitInB;
        }
    }

    FinishPair(entryA, ShapeKind::LineSegment, hitInA, examinedA, entryB, ShapeKind::Circle, hitInB, examinedB);
    if (hitInA)
        *hitA = 1;
    if (hitInB)
        *hitB = 1;
}

} // namespace Collision2D
