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
    // Turns a fraction of sub-step i into a fraction of the whole step. With a stepFraction of
    // 0.25, sub-step 3 and fraction 0.5 give 2 * 0.25 + 0.25 * 0.5 = 0.625.
    const float time = static_cast<float>(subStep - 1) * stepFraction + stepFraction * fraction;
    entry.contactPosition = object.TransformPointAtTime(Math::Point2D(), time);
    entry.contactOrientation = object.oldOrientation + object.angularDelta * time;
}

// The origin at the start and end of sub-step i and the circles placed over
// it, as the placing functions give them. Inside a statics pass they are
// placed for the first static and reused for the others.
struct SubStepPlacement
{
    Math::Point2D origin0;
    Math::Point2D origin1;
    const StaticSweepScratch::SweptCircle* circles = nullptr; // null: place them directly
};

// Fills the scratch slot of sub-step i with the origin and circles at both of its ends.
// PlaceSubStep calls it in rising order, once for each sub-step of a statics pass.
void PlaceSubStepOnce(DynamicObject& object, StaticSweepScratch& scratch, std::int32_t i, float stepFraction,
                      std::size_t circles)
{
    const std::size_t count = static_cast<std::size_t>(object.subStepCount);
    // The arrays only grow, and are sized for the whole step at once, so the later sub-steps of a
    // pass find their room ready and the memory serves the next pass.
    if (scratch.origins.size() < count)
        scratch.origins.resize(count);
    if (scratch.circles.size() < count * circles)
        scratch.circles.resize(count * circles);
    const float subStep = static_cast<float>(i);
    const auto [t0, t1] = SpanOfSubStep(stepFraction, subStep);
    // Sub-steps count from 1 and slots from 0. The circles of one slot lie side by side: with 3
    // circles, circle 1 of sub-step 2 is at 1 * 3 + 1 = 4.
    const std::size_t slot = static_cast<std::size_t>(i - 1);
    scratch.origins[slot].start = object.TransformPointAtTime(Math::Point2D(), t0);
    scratch.origins[slot].end = object.TransformPointAtTime(Math::Point2D(), t1);
    for (std::size_t k = 0; k < circles; ++k)
    {
        StaticSweepScratch::SweptCircle& kept = scratch.circles[slot * circles + k];
        kept.placed = PlaceCircle(object, k, subStep, t0, t1);
        const Math::Vector2D path = kept.placed.end - kept.placed.start;
        // Length and direction of the path do not depend on the static, so they are kept with the
        // circle and handed to the segment test by address.
        kept.pathLength = path.GetLength();
        kept.pathDirection = NormalizedCopy(path);
    }
}

SubStepPlacement PlaceSubStep(DynamicObject& object, std::int32_t i, float stepFraction, std::size_t circles)
{
    SubStepPlacement placement;
    StaticSweepScratch* scratch = object.staticSweep;
    // Without a scratch only the origins are placed here. circles stays null, which tells
    // CircleOfSubStep to place each circle itself.
    if (scratch == nullptr)
    {
        const auto [t0, t1] = SpanOfSubStep(stepFraction, static_cast<float>(i));
        placement.origin0 = object.TransformPointAtTime(Math::Point2D(), t0);
        placement.origin1 = object.TransformPointAtTime(Math::Point2D(), t1);
        return placement;
    }
    // Places only what no earlier static of the pass has needed. If the first static was hit in
    // sub-step 2, the next one reuses slots 0 and 1 and adds sub-step 3 when it gets there.
    while (scratch->subStepsPlaced < i)
        PlaceSubStepOnce(object, *scratch, ++scratch->subStepsPlaced, stepFraction, circles);
    const std::size_t slot = static_cast<std::size_t>(i - 1);
    placement.origin0 = scratch->origins[slot].start;
    placement.origin1 = scratch->origins[slot].end;
    // Points into the scratch array, so it holds only until that array is resized.
    placement.circles = scratch->circles.data() + slot * circles;
    return placement;
}

PlacedCircle CircleOfSubStep(DynamicObject& object, const SubStepPlacement& placement, std::size_t k, float subStep,
                             float t0, float t1)
{
    if (placement.circles == nullptr)
        return PlaceCircle(object, k, subStep, t0, t1);
    const PlacedCircle& placed = placement.circles[k].placed;
    // The kept circle skips PlaceCircle, so the object's own sub-step centre is set here. Without
    // this it could still hold the centre of a later sub-step, left by the previous static.
    object.subStepCircles[k].center = placed.end;
    return placed;
}

std::size_t SweptSegmentCount(const DynamicObject& object)
{
    return object.staticSweep != nullptr ? object.staticSweep->segmentCount : SegmentCount(object);
}

std::size_t SweptCircleCount(const DynamicObject& object)
{
    return object.staticSweep != nullptr ? object.staticSweep->circleCount : CircleCount(object);
}

} // namespace

// Starts a pass over several statics that share one set of placements. It must be called again
// once the movement, the shapes or the sub-step count change, since the sweeps would otherwise
// reuse old placements and counts. The object keeps only the address, so the scratch has to live
// as long as it is used.
void DynamicObject::BeginStaticSweeps(StaticSweepScratch& scratch)
{
    staticSweep = &scratch;
    // Zero marks the slots as unplaced while their memory is kept.
    scratch.subStepsPlaced = 0;
    scratch.segmentCount = SegmentCount(*this);
    scratch.circleCount = CircleCount(*this);
}

// Unpacks the static's shape and passes the static along for its identity; a null segment is
// ignored.
void DynamicObject::SweepStaticLineSegment(StaticCollisionLineSegment* segment, const std::uint8_t* layer)
{
    if (segment)
        SweepStaticLineSegment(segment->GetLineSegment(), *segment, layer);
}

void DynamicObject::SweepStaticLineSegment(const Math::LineSegment2D* shape, const StaticCollisionLineSegment& segment,
                                           const std::uint8_t* layer)
{
    // A count below 1 leaves no sub-step to follow, and zero would spoil the division below.
    if (!shape || subStepCount < 1)
        return;
    const Math::LineSegment2D target = *shape;
    const Math::Vector2D direction = DirectionOf(target);
    const Math::Vector2D front = LeftNormalOf(direction);
    const std::int32_t count = subStepCount;
    const float stepFraction = 1.0f / static_cast<float>(count);
    // One limit for the whole test, starting at the collision thickness. The sweeps get its
    // address, so it carries over from shape to shape and from one sub-step to the next.
    float best = collisionThickness;

    // A static that is not hit leaves the entry unwritten, and so uncounted.
    MergedEntry merged(results.UpcomingLineSegment(), results.touchedLineSegments, results.currentLineSegmentsNumber);
    StaticSink sink(merged);
    const std::size_t segments = SweptSegmentCount(*this);
    const std::size_t circles = SweptCircleCount(*this);
    // What is the same for every circle and sub-step is set once.
    CircleOntoSegment circleSweep;
    circleSweep.mover = this;
    circleSweep.segment = target;
    circleSweep.segmentDirection = &direction;
    circleSweep.stepFraction = stepFraction;
    circleSweep.best = &best;

    for (std::int32_t i = 1; i <= count; ++i)
    {
        const float subStep = static_cast<float>(i);
        const auto [t0, t1] = SpanOfSubStep(stepFraction, subStep);
        // Includes the current sub-step: with 4 sub-steps, sub-step 2 gives 3 * 0.25 = 0.75 and
        // the last one 0.25.
        const float remaining = static_cast<float>(count - i + 1) * stepFraction;
        const SubStepPlacement placement = PlaceSubStep(*this, i, stepFraction, circles);
        const Math::Point2D origin0 = placement.origin0;
        // Has to be set before the circles are swept, as they take their sub-step origin from it.
        subStepPosition = placement.origin1;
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
            // The call stands before the || so that it runs even after a hit; the other way round,
            // later shapes of this sub-step would be skipped and could not compete for the entry.
            hit = SweepSegmentAgainstSegment(sweep, sink) || hit;
        }
        for (std::size_t k = 0; k < circles; ++k)
        {
            const PlacedCircle placed = CircleOfSubStep(*this, placement, k, subStep, t0, t1);
            circleSweep.c0 = placed.start;
            circleSweep.c1 = placed.end;
            circleSweep.radius = placed.radius;
            circleSweep.finalCentre = placed.final;
            circleSweep.subStepOrigin = subStepPosition;
            // Only circles from the scratch come with a ready path length and direction.
            if (placement.circles != nullptr)
            {
                circleSweep.pathLength = &placement.circles[k].pathLength;
                circleSweep.pathDirection = &placement.circles[k].pathDirection;
            }
            sink.SetShape(ShapeKind::Circle, placed.userId);
            hit = SweepCircleOntoSegment(circleSweep, sink) || hit;
        }

        if (hit)
        {
            // Identity and pose are filled in before AddLineSegment counts the entry. layer is
            // read only here, on a hit, and must then point to a value.
            LNS_C& entry = results.NextLineSegment();
            WriteStaticIdentity(entry, segment, kStaticLineSegmentBase, *layer);
            FillContactPose(*this, entry, i, stepFraction, merged.Fraction());
            results.AddLineSegment();
            return;
        }
    }
}

void DynamicObject::SweepStaticCircle(StaticCollisionCircle* circle, const std::uint8_t* layer)
{
    if (circle)
        SweepStaticCircle(circle->GetCircle(), *circle, layer);
}

// Works like the segment test: the sub-steps run in order, the object's segments and then its
// circles are swept within each, and a hit is acted on only after the last shape of that sub-step.
void DynamicObject::SweepStaticCircle(const Math::Circle2D* shape, const StaticCollisionCircle& circle,
                                      const std::uint8_t* layer)
{
    if (!shape || subStepCount < 1)
        return;
    const Math::Circle2D target = *shape;
    const std::int32_t count = subStepCount;
    const float stepFraction = 1.0f / static_cast<float>(count);
    float best = collisionThickness;

    MergedEntry merged(results.UpcomingCircle(), results.touchedCircles, results.currentCirclesNumber);
    StaticSink sink(merged);
    const std::size_t segments = SweptSegmentCount(*this);
    const std::size_t circles = SweptCircleCount(*this);

    for (std::int32_t i = 1; i <= count; ++i)
    {
        const float subStep = static_cast<float>(i);
        const auto [t0, t1] = SpanOfSubStep(stepFraction, subStep);
        const SubStepPlacement placement = PlaceSubStep(*this, i, stepFraction, circles);
        subStepPosition = placement.origin1;
        bool hit = false;

        for (std::size_t k = 0; k < segments; ++k)
        {
            const PlacedSegment placed = PlaceSegment(*this, k, subStep, t0, t1);
            SegmentIntoCircle sweep = SegmentIntoCircleFor(*this, placed);
            sweep.circle = target;
            sweep.stepFraction = stepFraction;
            // Leaves out the current sub-step, unlike remaining in the segment test: with 4
            // sub-steps, sub-step 2 gives 2 * 0.25 = 0.5, and the last one gives 0.
            sweep.remainingAfter = static_cast<float>(count - i) * stepFraction;
            sweep.best = &best;
            sink.SetShape(ShapeKind::LineSegment, placed.userId);
            hit = SweepSegmentIntoCircle(sweep, sink) || hit;
        }
        for (std::size_t k = 0; k < circles; ++k)
        {
            const PlacedCircle placed = CircleOfSubStep(*this, placement, k, subStep, t0, t1);
            CircleOntoCircle sweep = CircleOntoCircleFor(placed);
            sweep.held = target.center;
            sweep.heldRadius = target.radius;
            sweep.crossingReference = placed.final;
            // Comes from oldCircles and not from the sub-step's placing, so it is the same
            // reference in each sub-step.
            sweep.restingReference = oldCircles[k].center;
            sweep.best = &best;
            sink.SetShape(ShapeKind::Circle, placed.userId);
            hit = SweepCircleOntoCircle(sweep, sink) || hit;
        }

        if (hit)
        {
            // The contact pose uses the fraction held by the merged entry, so it is written after
            // the sweeps and before AddCircle counts the entry.
            CIR_C& entry = results.NextCircle();
            WriteStaticIdentity(entry, circle, kStaticCircleBase, *layer);
            FillContactPose(*this, entry, i, stepFraction, merged.Fraction());
            results.AddCircle();
            return;
        }
    }
}

} // namespace Collision2D
