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

// Follows each segment of this object against the other's segment held where the sub-step starts,
// then the other's segment against this one held where the sub-step ends, so the two movements are
// tested one after the other. Each side gathers its results apart, with its own fraction and hit
// flag.
void DynamicObject::SweepLineSegmentsLineSegments(DynamicObject* other, const std::uint8_t*, float stepFraction,
                                                  float subStep, float* fractionA, float* fractionB,
                                                  const std::int32_t* subStepCount, std::uint8_t* hitA,
                                                  std::uint8_t* hitB)
{
    DynamicObject& a = *this;
    DynamicObject& b = *other;
    const auto [t0, t1] = SpanOfSubStep(stepFraction, subStep);
    // The share of the whole step still ahead, this sub-step included: with 4 sub-steps of 0.25,
    // sub-step 2 gives 0.25 * (4 - 2 + 1) = 0.75.
    const float remaining = stepFraction * (static_cast<float>(*subStepCount) - subStep + 1.0f);

    const Math::Point2D originA = a.TransformPointAtTime(Math::Point2D(), t0);
    const Math::Point2D originB = b.TransformPointAtTime(Math::Point2D(), t0);
    a.subStepPosition = a.TransformPointAtTime(Math::Point2D(), t1);
    b.subStepPosition = b.TransformPointAtTime(Math::Point2D(), t1);

    PairSide sideA(a, ShapeKind::LineSegment, ShapeKind::LineSegment, fractionA);
    PairSide sideB(b, ShapeKind::LineSegment, ShapeKind::LineSegment, fractionB);

    const std::size_t countA = SegmentCount(a);
    const std::size_t countB = SegmentCount(b);
    for (std::size_t ia = 0; ia < countA; ++ia)
    {
        const PlacedSegment segA = PlaceSegment(a, ia, subStep, t0, t1);
        // Both normals depend on A's segment alone, so they are found before the loop over B: the
        // start one goes with A's own movement, the end one is the target normal for B's.
        const Math::Vector2D normalA0 = FrontNormalOf(segA.start);
        const Math::Vector2D normalA1 = FrontNormalOf(segA.end);
        for (std::size_t ib = 0; ib < countB; ++ib)
        {
            const PlacedSegment segB = PlaceSegment(b, ib, subStep, t0, t1);
            const Math::Vector2D normalB0 = FrontNormalOf(segB.start);

            SegmentSweep halfA = SegmentSweepFor(a, segA, normalA0);
            halfA.target = segB.start;
            halfA.targetNormal = normalB0;
            halfA.parallelReference = normalB0;
            halfA.startOrigin = originA;
            halfA.stepFraction = stepFraction;
            halfA.remaining = remaining;
            // best and examined belong to the side and not to the pair, so what one pair leaves
            // there is seen by the next.
            halfA.best = &sideA.best;
            halfA.examined = &sideA.examined;
            sideA.sink.SetShapes(static_cast<std::uint32_t>(segB.userId), segA.userId);
            sideA.Record(SweepSegmentAgainstSegment(halfA, sideA.sink));

            // Once A has a hit in this call, B's side is no longer followed.
            if (sideA.hit)
                continue;

            SegmentSweep halfB = SegmentSweepFor(b, segB, normalB0);
            // A's movement has been followed by now, so B has to meet A's segment at its end pose,
            // not at its start.
            halfB.target = segA.end;
            halfB.targetNormal = normalA1;
            halfB.parallelReference = normalA1;
            halfB.startOrigin = originB;
            halfB.stepFraction = stepFraction;
            halfB.remaining = remaining;
            halfB.best = &sideB.best;
            halfB.examined = &sideB.examined;
            sideB.sink.SetShapes(static_cast<std::uint32_t>(segA.userId), segB.userId);
            sideB.Record(SweepSegmentAgainstSegment(halfB, sideB.sink));
        }
    }

    // Runs once, after the last pair: a hit on A skips B's half but does not leave the loops, so A
    // is still tested against the remaining segments.
    FinishPair(sideA, sideB, hitA, hitB);
}

} // namespace Collision2D
