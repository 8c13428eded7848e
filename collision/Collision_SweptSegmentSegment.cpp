// The swept test between the segments of two moving objects, one sub-step
// at a time: each side's segments are followed against the other's, and the
// earliest contacts of the sub-step are kept in each object's current
// DGEO_C record.

#include "Collision_DynamicObject.h"
#include "Collision_NarrowPhase.h"
#include "Collision_SweptSegmentHalf.h"

namespace Collision2D
{

using namespace Narrow;

void DynamicObject::SweepLineSegmentsLineSegments(DynamicObject* other, const std::uint8_t*, float stepFraction,
                                                  float subStep, float* fractionA, float* fractionB,
                                                  const std::int32_t* subStepCount, std::uint8_t* hitA,
                                                  std::uint8_t* hitB)
{
    DynamicObject& a = *this;
    DynamicObject& b = *other;
    const float t0 = stepFraction * (subStep - 1.0f);
    const float t1 = stepFraction * subStep;
    const float remaining = stepFraction * (static_cast<float>(*subStepCount) - subStep + 1.0f);
    float bestA = a.collisionThickness;
    float bestB = b.collisionThickness;
    bool examinedA = false;
    bool examinedB = false;
    bool hitInA = false;
    bool hitInB = false;

    const Math::Point2D originA = a.TransformPointAtTime(Math::Point2D(), t0);
    const Math::Point2D originB = b.TransformPointAtTime(Math::Point2D(), t0);
    a.subStepPosition = a.TransformPointAtTime(Math::Point2D(), t1);
    b.subStepPosition = b.TransformPointAtTime(Math::Point2D(), t1);

    PendingEntry entryA(a, ShapeKind::LineSegment, fractionA);
    PendingEntry entryB(b, ShapeKind::LineSegment, fractionB);
    PairSink sinkA(entryA, ShapeKind::LineSegment);
    PairSink sinkB(entryB, ShapeKind::LineSegment);

    const std::size_t countA = SegmentCount(a);
    const std::size_t countB = SegmentCount(b);
    for (std::size_t ia = 0; ia < countA; ++ia)
    {
        const PlacedSegment segA = PlaceSegment(a, ia, subStep, t0, t1);
        const Math::Vector2D normalA0 = FrontNormalOf(segA.start);
        const Math::Vector2D normalA1 = FrontNormalOf(segA.end);
        for (std::size_t ib = 0; ib < countB; ++ib)
        {
            const PlacedSegment segB = PlaceSegment(b, ib, subStep, t0, t1);
            const Math::Vector2D normalB0 = FrontNormalOf(segB.start);

            SegmentSweep halfA;
            halfA.mover = &a;
            halfA.start = segA.start;
            halfA.end = segA.end;
            halfA.finalA = segA.finalA;
            halfA.finalB = segA.finalB;
            halfA.ownNormal = normalA0;
            halfA.target = segB.start;
            halfA.targetNormal = normalB0;
            halfA.parallelReference = normalB0;
            halfA.startOrigin = originA;
            halfA.subStepOrigin = a.subStepPosition;
            halfA.stepFraction = stepFraction;
            halfA.remaining = remaining;
            halfA.best = &bestA;
            halfA.examined = &examinedA;
            sinkA.SetShapes(static_cast<std::uint32_t>(segB.userId), segA.userId);
            hitInA = SweepSegmentAgainstSegment(halfA, sinkA) || hitInA;

            // Once A has a hit in this call, B's side is no longer followed.
            if (hitInA)
                continue;

            SegmentSweep halfB;
            halfB.mover = &b;
            halfB.start = segB.start;
            halfB.end = segB.end;
            halfB.finalA = segB.finalA;
            halfB.finalB = segB.finalB;
            halfB.ownNormal = normalB0;
            halfB.target = segA.end;
            halfB.targetNormal = normalA1;
            halfB.parallelReference = normalA1;
            halfB.startOrigin = originB;
            halfB.subStepOrigin = b.subStepPosition;
            halfB.stepFraction = stepFraction;
            halfB.remaining = remaining;
            halfB.best = &bestB;
            halfB.examined = &examinedB;
            sinkB.SetShapes(static_cast<std::uint32_t>(segA.userId), segB.userId);
            hitInB = SweepSegmentAgainstSegment(halfB, sinkB) || hitInB;
        }
    }

    FinishPair(entryA, ShapeKind::LineSegment, hitInA, examinedA, entryB, ShapeKind::LineSegment, hitInB, examinedB);
    if (hitInA)
        *hitA = 1;
    if (hitInB)
        *hitB = 1;
}

} // namespace Collision2D
