// The swept test between the circles of two moving objects, one sub-step at
// a time: A's centre moves onto B's circle held at the sub-step start, then
// B's centre onto A's circle held at the sub-step end.

#include "Collision_DynamicObject.h"
#include "Collision_NarrowPhase.h"
#include "Collision_SweptCircleHalves.h"

namespace Collision2D
{

using namespace Narrow;

// Tests every circle of A against every circle of B; other must not be null, and the layer
// argument is not used.
void DynamicObject::SweepCirclesCircles(DynamicObject* other, const std::uint8_t*, float stepFraction, float subStep,
                                        float* fractionA, float* fractionB, std::uint8_t* hitA, std::uint8_t* hitB)
{
    DynamicObject& a = *this;
    DynamicObject& b = *other;
    const auto [t0, t1] = SpanOfSubStep(stepFraction, subStep);

    // One side per object lives across all pairs, so its best value and examined flag carry over
    // from one pair to the next.
    PairSide sideA(a, ShapeKind::Circle, ShapeKind::Circle, fractionA);
    PairSide sideB(b, ShapeKind::Circle, ShapeKind::Circle, fractionB);

    const std::size_t countA = CircleCount(a);
    const std::size_t countB = CircleCount(b);
    for (std::size_t ia = 0; ia < countA; ++ia)
    {
        const PlacedCircle circleA = PlaceCircle(a, ia, subStep, t0, t1);
        const Math::Point2D& localA = a.localCircles[ia]->center;
        for (std::size_t ib = 0; ib < countB; ++ib)
        {
            const PlacedCircle circleB = PlaceCircle(b, ib, subStep, t0, t1);

            CircleOntoCircle halfA = CircleOntoCircleFor(circleA);
            halfA.held = circleB.start;
            halfA.heldRadius = circleB.radius;
            // The two references are the mover's centres from which penetration is measured: the
            // one at t0 for a crossing, the old pose for a resting overlap.
            halfA.crossingReference = a.TransformPointAtTime(localA, t0);
            halfA.restingReference = a.oldCircles[ia].center;
            halfA.best = &sideA.best;
            halfA.examined = &sideA.examined;
            sideA.sink.SetShapes(static_cast<std::uint32_t>(circleB.userId), circleA.userId);
            sideA.Record(SweepCircleOntoCircle(halfA, sideA.sink));

            // While A's side has a hit, B's half is left out for the pair.
            if (sideA.hit)
                continue;

            CircleOntoCircle halfB = CircleOntoCircleFor(circleB);
            // The second half starts where the first ended: A is held at its end position, and B's
            // crossing reference is taken at t1 to match.
            halfB.held = circleA.end;
            halfB.heldRadius = circleA.radius;
            halfB.crossingReference = b.TransformPointAtTime(b.localCircles[ib]->center, t1);
            halfB.restingReference = b.oldCircles[ib].center;
            halfB.best = &sideB.best;
            halfB.examined = &sideB.examined;
            sideB.sink.SetShapes(static_cast<std::uint32_t>(circleA.userId), circleB.userId);
            sideB.Record(SweepCircleOntoCircle(halfB, sideB.sink));
        }
    }

    // Runs once after all pairs, handing both sides over together with the caller's hit flags.
    FinishPair(sideA, sideB, hitA, hitB);
}

} // namespace Collision2D
