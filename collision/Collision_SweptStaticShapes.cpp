// The swept tests of a moving object against one static segment and one
// static circle of the level: the object's shapes go from the old pose to
// the current pose in its sub-steps, and the first sub-step with a contact
// ends the test with one committed entry.

#include "Collision_DynamicObject.h"
#include "Collision_NarrowPhase.h"
#include "Collision_StaticShapes.h"
#include "Collision_SweptCircleHalves.h"
#include "Collision_SweptSegmentHalf.h"

namespace Collision2D
{

using namespace Narrow;

namespace
{

// Where and when the object touched: its pose at the contact time of sub-step i.
void FillContactPose(const DynamicObject& object, SHAPE_C& entry, std::int32_t subStep, float stepFraction,
                     float fraction)
{
    const float time = static_cast<float>(subStep - 1) * stepFraction + stepFraction * fraction;
    entry.contactPosition = object.TransformPointAtTime(Math::Point2D(), time);
    entry.contactOrientation = object.oldOrientation + object.angularDelta * time;
}

} // namespace

void DynamicObject::SweepStaticLineSegment(StaticCollisionLineSegment* segment, const std::uint8_t* layer)
{
    if (!segment || !segment->GetLineSegment() || subStepCount < 1)
        return;
    const Math::LineSegment2D target = *segment->GetLineSegment();
    const Math::Vector2D direction = DirectionOf(target);
    const Math::Vector2D front = LeftNormalOf(direction);
    const std::int32_t count = subStepCount;
    const float stepFraction = 1.0f / static_cast<float>(count);
    float best = collisionThickness;

    MergedEntry merged(results.NextLineSegment());
    StaticSink sink(merged);
    const std::size_t segments = SegmentCount(*this);
    const std::size_t circles = CircleCount(*this);

    for (std::int32_t i = 1; i <= count; ++i)
    {
        const float subStep = static_cast<float>(i);
        const auto [t0, t1] = SpanOfSubStep(stepFraction, subStep);
        const float remaining = static_cast<float>(count - i + 1) * stepFraction;
        const Math::Point2D origin0 = TransformPointAtTime(Math::Point2D(), t0);
        subStepPosition = TransformPointAtTime(Math::Point2D(), t1);
        bool hit = false;

        for (std::size_t k = 0; k < segments; ++k)
        {
            const PlacedSegment placed = PlaceSegment(*this, k, subStep, t0, t1);
            SegmentSweep sweep = SegmentSweepFor(*this, placed, FrontNormalOf(placed.start));
            sweep.target = target;
            sweep.targetNormal = front;
            // A static end moving exactly along the static segment itself.
            sweep.parallelReference = direction;
            sweep.startOrigin = origin0;
            sweep.stepFraction = stepFraction;
            sweep.remaining = remaining;
            sweep.best = &best;
            sink.SetShape(ShapeKind::LineSegment, placed.userId);
            hit = SweepSegmentAgainstSegment(sweep, sink) || hit;
        }
        for (std::size_t k = 0; k < circles; ++k)
        {
            const PlacedCircle placed = PlaceCircle(*this, k, subStep, t0, t1);
            CircleOntoSegment sweep = CircleOntoSegmentFor(*this, placed);
            sweep.segment = target;
            sweep.stepFraction = stepFraction;
            sweep.best = &best;
            sink.SetShape(ShapeKind::Circle, placed.userId);
            hit = SweepCircleOntoSegment(sweep, sink) || hit;
        }

        if (hit)
        {
            LNS_C& entry = results.NextLineSegment();
            WriteStaticIdentity(entry, *segment, kStaticLineSegmentBase, *layer);
            FillContactPose(*this, entry, i, stepFraction, merged.Fraction());
            results.AddLineSegment();
            return;
        }
    }
}

void DynamicObject::SweepStaticCircle(StaticCollisionCircle* circle, const std::uint8_t* layer)
{
    if (!circle || !circle->GetCircle() || subStepCount < 1)
        return;
    const Math::Circle2D target = *circle->GetCircle();
    const std::int32_t count = subStepCount;
    const float stepFraction = 1.0f / static_cast<float>(count);
    float best = collisionThickness;

    MergedEntry merged(results.NextCircle());
    StaticSink sink(merged);
    const std::size_t segments = SegmentCount(*this);
    const std::size_t circles = CircleCount(*this);

    for (std::int32_t i = 1; i <= count; ++i)
    {
        const float subStep = static_cast<float>(i);
        const auto [t0, t1] = SpanOfSubStep(stepFraction, subStep);
        subStepPosition = TransformPointAtTime(Math::Point2D(), t1);
        bool hit = false;

        for (std::size_t k = 0; k < segments; ++k)
        {
            const PlacedSegment placed = PlaceSegment(*this, k, subStep, t0, t1);
            SegmentIntoCircle sweep = SegmentIntoCircleFor(*this, placed);
            sweep.circle = target;
            sweep.stepFraction = stepFraction;
            sweep.remainingAfter = static_cast<float>(count - i) * stepFraction;
            sweep.best = &best;
            sink.SetShape(ShapeKind::LineSegment, placed.userId);
            hit = SweepSegmentIntoCircle(sweep, sink) || hit;
        }
        for (std::size_t k = 0; k < circles; ++k)
        {
            const PlacedCircle placed = PlaceCircle(*this, k, subStep, t0, t1);
            CircleOntoCircle sweep = CircleOntoCircleFor(placed);
            sweep.held = target.center;
            sweep.heldRadius = target.radius;
            sweep.crossingReference = placed.final;
            sweep.restingReference = oldCircles[k].center;
            sweep.best = &best;
            sink.SetShape(ShapeKind::Circle, placed.userId);
            hit = SweepCircleOntoCircle(sweep, sink) || hit;
        }

        if (hit)
        {
            CIR_C& entry = results.NextCircle();
            WriteStaticIdentity(entry, *circle, kStaticCircleBase, *layer);
            FillContactPose(*this, entry, i, stepFraction, merged.Fraction());
            results.AddCircle();
            return;
        }
    }
}

} // namespace Collision2D
