// The pair tests between two dynamic objects of a layer: the candidate list,
// the test by bounding rectangles and the driver of the narrow phase.

#include "Collision_DynamicObject.h"

namespace Collision2D
{

namespace
{

// Takes the pose at time t of the frame step (0 is the old pose, 1 the full step): the object's
// own origin is carried along its motion, and the angle grows linearly, so 90 degrees turned by an
// angularDelta of 20 reads 100 at t = 0.5.
void SetPose(COLLISION_C& record, const DynamicObject& object, float t)
{
    record.contactPosition = object.TransformPointAtTime(Math::Point2D(0.0f, 0.0f), t);
    record.contactOrientation = object.oldOrientation + object.angularDelta * t;
}

// For an object that does not move in the test: its pose at the start of the step, with no time
// needed.
void SetOldPose(COLLISION_C& record, const DynamicObject& object)
{
    record.contactPosition = object.oldPosition;
    record.contactOrientation = object.oldOrientation;
}

// Fills and counts one DGEO_C record in each object; the entries inside are
// those the narrow phase counted for that object.
void CommitGeometry(DynamicObject& a, DynamicObject& b, std::uint8_t layer)
{
    // Until the counts are raised below, this is the same record that already holds the pose and
    // the entries, so poses must be set before this call. Raising a count first would split one
    // contact over two records.
    DGEO_C& recordA = a.results.NextDynamicGeometry();
    recordA.id = static_cast<std::int32_t>(
        EncodeCollisionId(static_cast<std::uint32_t>(b.index) + kDynamicObjectBase, layer, b.z));
    recordA.owner = b.owner;
    DGEO_C& recordB = b.results.NextDynamicGeometry();
    recordB.id = static_cast<std::int32_t>(
        EncodeCollisionId(static_cast<std::uint32_t>(a.index) + kDynamicObjectBase, layer, a.z));
    recordB.owner = a.owner;
    a.results.AddDynamicGeometry();
    b.results.AddDynamicGeometry();
}

} // namespace

// Keeps the list free of duplicates by a linear search, so a partner offered more than once is
// still held once, at its first place.
void DynamicObject::AddCollisionCandidate(std::int32_t partner)
{
    for (std::int32_t i = 0; i < candidateCount; ++i)
    {
        if (candidates[static_cast<std::size_t>(i)] == partner)
            return;
    }
    // The write comes before the growth, so it relies on a free slot being there on entry. The
    // check after it restores that: with capacity 5 and four held, index 4 is filled, the count
    // becomes 5 and the list grows to 10.
    candidates[static_cast<std::size_t>(candidateCount)] = partner;
    ++candidateCount;
    if (candidateCount >= candidateCapacity)
    {
        candidateCapacity += 5;
        candidates.resize(static_cast<std::size_t>(candidateCapacity), 0);
    }
}

// Steps both rectangles forward together and stops at the first overlap, so one call adds at most
// one record to each object.
void DynamicObject::TestBoundingRectangle(DynamicObject* other, const std::uint8_t* layer)
{
    DynamicObject& b = *other;
    // The loop moves these rectangles on from pass to pass, so they must start again from the old
    // pose on each call.
    subStepBoundingRectangle = oldBoundingRectangle;
    b.subStepBoundingRectangle = b.oldBoundingRectangle;
    // The larger count sets the number of passes for both. Counts of 3 and 5 give n = 5 and s =
    // 0.2, so pass 2 records its poses at t = 0.4. Below 1 there is nothing to step through, and
    // the division is avoided.
    const std::int32_t n = subStepCount > b.subStepCount ? subStepCount : b.subStepCount;
    if (n < 1)
        return;
    const float s = 1.0f / static_cast<float>(n);
    for (std::int32_t i = 1; i <= n; ++i)
    {
        const float t = static_cast<float>(i) * s;
        subStepPosition = TransformPointAtTime(Math::Point2D(0.0f, 0.0f), t);
        b.subStepPosition = b.TransformPointAtTime(Math::Point2D(0.0f, 0.0f), t);
        // Each object moves by its own sub-step of its own count; the turn is
        // about the world origin, as it always was.
        MarrowRect ra;
        MarrowRect rb;
        TransformRectangle(subStepBoundingRectangle, ra, subStepDisplacement.x, subStepDisplacement.y,
                           subStepRotation);
        TransformRectangle(b.subStepBoundingRectangle, rb, b.subStepDisplacement.x, b.subStepDisplacement.y,
                           b.subStepRotation);
        MarrowRect intersection;
        if (IntersectRectangles(ra, rb, intersection) == 1)
        {
            BRECT_C& recordA = results.NextBoundingRectangle();
            recordA.rectangleIntersection = intersection;
            recordA.id = static_cast<std::int32_t>(
                EncodeCollisionId(static_cast<std::uint32_t>(b.index) + kDynamicObjectBase, *layer, b.z));
            recordA.contactPosition = subStepPosition;
            recordA.contactOrientation = oldOrientation + angularDelta * t;
            recordA.owner = b.owner;
            BRECT_C& recordB = b.results.NextBoundingRectangle();
            recordB.rectangleIntersection = intersection;
            recordB.id = static_cast<std::int32_t>(
                EncodeCollisionId(static_cast<std::uint32_t>(index) + kDynamicObjectBase, *layer, z));
            recordB.contactPosition = b.subStepPosition;
            recordB.contactOrientation = b.oldOrientation + b.angularDelta * t;
            recordB.owner = owner;
            results.AddBoundingRectangle();
            b.results.AddBoundingRectangle();
            return;
        }
        // The next pass transforms these results again; the motion adds up over the passes.
        subStepBoundingRectangle = ra;
        b.subStepBoundingRectangle = rb;
    }
}

// Chooses between sweeping both objects, sweeping this one against an idle partner, and a single
// test at rest. If only the partner moves, the call ends up in the test at rest, so a sweep needs
// the mover as this object.
void DynamicObject::TestGeometry(DynamicObject* other, const std::uint8_t* layer)
{
    DynamicObject& b = *other;
    if (moving && b.moving)
    {
        std::int32_t n = subStepCount > b.subStepCount ? subStepCount : b.subStepCount;
        if (n < 1)
            return;
        const float s = 1.0f / static_cast<float>(n);
        for (std::int32_t i = 1; i <= n; ++i)
        {
            const float step = static_cast<float>(i);
            // 2 lies beyond any real fraction (0 to 1), so the first contact offered is earlier.
            // The four sweeps of a sub-step share these values, which lets a later sweep replace a
            // contact with an earlier one; each sub-step starts afresh.
            float fractionA = 2.0f;
            float fractionB = 2.0f;
            std::uint8_t hitA = 0;
            std::uint8_t hitB = 0;
            bool aHit = false;
            bool bHit = false;
            // Gathers the flags of the sweep just run and clears them for the next one.
            const auto note = [&]() {
                aHit = aHit || hitA != 0;
                bHit = bHit || hitB != 0;
                hitA = 0;
                hitB = 0;
            };
            SweepLineSegmentsLineSegments(other, layer, s, step, &fractionA, &fractionB, &n, &hitA, &hitB);
            note();
            SweepLineSegmentsCircles(other, layer, s, step, &fractionA, &fractionB, &n, &hitA, &hitB);
            note();
            // Run from the partner's side, so the fractions and flags are exchanged too; hitA
            // still speaks for this object.
            b.SweepLineSegmentsCircles(this, layer, s, step, &fractionB, &fractionA, &n, &hitB, &hitA);
            note();
            SweepCirclesCircles(other, layer, s, step, &fractionA, &fractionB, &hitA, &hitB);
            note();
            if (!aHit && !bHit)
                continue;
            if (aHit)
            {
                // Turns the fraction of a sub-step into a time of the whole step: with s = 0.25,
                // sub-step 3 and fraction 0.5, t = 0.5 + 0.125 = 0.625.
                const float t = static_cast<float>(i - 1) * s + s * fractionA;
                SetPose(results.NextDynamicGeometry(), *this, t);
                // Both records are committed, so the side without a hit needs a pose as well. It
                // takes the other's time, as its own fraction may still be 2.
                if (!bHit)
                    SetPose(b.results.NextDynamicGeometry(), b, t);
            }
            if (bHit)
            {
                const float t = static_cast<float>(i - 1) * s + s * fractionB;
                SetPose(b.results.NextDynamicGeometry(), b, t);
                if (!aHit)
                    SetPose(results.NextDynamicGeometry(), *this, t);
            }
            // The first sub-step with a hit ends the test; later ones are not looked at.
            CommitGeometry(*this, b, *layer);
            return;
        }
        return;
    }

    if (moving)
    {
        const std::int32_t n = subStepCount;
        if (n < 1)
            return;
        const float s = 1.0f / static_cast<float>(n);
        for (std::int32_t i = 1; i <= n; ++i)
        {
            const float step = static_cast<float>(i);
            float fraction = 2.0f;
            bool hit = SweepLineSegmentsIdleLineSegments(other, layer, s, step, &fraction);
            // The call stands before "|| hit" so that it runs even after a hit: a later sweep may
            // find an earlier contact and lower the shared fraction.
            hit = SweepLineSegmentsIdleCircles(other, layer, s, step, &fraction) || hit;
            hit = SweepCirclesIdleLineSegments(other, layer, s, step, &fraction) || hit;
            hit = SweepCirclesIdleCircles(other, layer, s, step, &fraction) || hit;
            if (!hit)
                continue;
            const float t = static_cast<float>(i - 1) * s + s * fraction;
            SetPose(results.NextDynamicGeometry(), *this, t);
            // The partner is idle, so only the mover's pose depends on the time of contact.
            SetOldPose(b.results.NextDynamicGeometry(), b);
            CommitGeometry(*this, b, *layer);
            return;
        }
        return;
    }

    // Only this object's flag is asked, not the partner's, so the order of the pair matters here.
    if (!updateOnIdle)
        return;
    // Nothing moves, so there are no sub-steps or fractions; again each test runs whatever the
    // ones before it found.
    bool hit = TestLineSegmentsLineSegments(other, layer);
    hit = TestLineSegmentsCircles(other, layer) || hit;
    hit = TestCirclesLineSegments(other, layer) || hit;
    hit = TestCirclesCircles(other, layer) || hit;
    if (!hit)
        return;
    SetOldPose(results.NextDynamicGeometry(), *this);
    SetOldPose(b.results.NextDynamicGeometry(), b);
    CommitGeometry(*this, b, *layer);
}

} // namespace Collision2D
