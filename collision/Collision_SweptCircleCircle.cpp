// The swept test between the circles of two moving objects, one sub-step at
// a time: A's centre moves onto B's circle held at the sub-step start, then
// B's centre onto A's circle held at the sub-step end.

#include "Collision_DynamicObject.h"
#include "Collision_NarrowPhase.h"
#include "Collision_SweptCircleHalves.h"

namespace Collision2D
{

using namespace Narrow;

void DynamicObject::SweepCirclesCircles(DynamicObject* other, const std::uint8_t*, float stepFraction, float subStep,
                                        float* fractionA, float* fractionB, std::uint8_t* hitA, std::uint8_t* hitB)
{
    DynamicObject& a = *this;
    DynamicObject& b = *other;
    const float t0 = stepFraction * (subStep - 1.0f);
    const float t1 = stepFraction * subStep;
    float bestA = a.collisionThickness;
    float bestB = b.collisionThickness;
    bool examinedA = false;
    bool examinedB = false;
    bool hitInA = false;
    bool hitInB = false;

    PendingEntry entryA(a, ShapeKind::Circle, fractionA);
    PendingEntry entryB(b, ShapeKind::Circle, fractionB);
    PairSink sinkA(entryA, ShapeKind::Circle);
    PairSink sinkB(entryB, ShapeKind::Circle);

    const std::size_t countA = CircleCount(a);
    const std::size_t countB = CircleCount(b);
    for (std::size_t ia = 0; ia < countA; ++ia)
    {
        const PlacedCircle circleA = PlaceCircle(a, ia, subStep, t0, t1);
        const Math::Point2D& localA = a.localCircles[ia]->center;
        for (std::size_t ib = 0; ib < countB; ++ib)
        {
            const PlacedCircle circleB = PlaceCircle(b, ib, subStep, t0, t1);

            CircleOntoCircle halfA;
            halfA.c0 = circleA.start;
            halfA.c1 = circleA.end;
            halfA.radius = circleA.radius;
            halfA.held = circleB.start;
            halfA.heldRadius = circleB.radius;
            halfA.crossingReference = a.TransformPointAtTime(localA, t0);
            halfA.restingReference = a.oldCircles[ia].center;
            halfA.best = &bestA;
            halfA.examined = &examinedA;
            sinkA.SetShapes(static_cast<std::uint32_t>(circleB.userId), circleA.userId);
            hitInA = SweepCircleOntoCircle(halfA, sinkA) || hitInA;

            if (hitInA)
                continue;

            CircleOntoCircle halfB;
            halfB.c0 = circleB.start;
            halfB.c1 = circleB.end;
            halfB.radius = circleB.radius;
            halfB.held = circleA.end;
            halfB.heldRadius = circleA.radius;
            halfB.crossingReference = b.TransformPointAtTime(b.localCircles[ib]->center, t1);
            halfB.restingReference = b.oldCircles[ib].center;
            halfB.best = &bestB;
            halfB.examined = &examinedB;
            sinkB.SetShapes(static_cast<std::uint32_t>(circleA.userId), circleB.userId);
            hitInB = SweepCircleOntoCircle(halfB, sinkB) || hitInB;
        }
    }

    FinishPair(entryA, ShapeKind::Circle, hitInA, examinedA, entryB, ShapeKind::Circle, hitInB, examinedB);
    if (hitInA)
        *hitA = 1;
    if (hitInB)
        *hitB = 1;
}

} // namespace Collision2D
