#pragma once

// One half of a swept segment-against-segment test: the segment of a moving
// object (the mover, whose entry is written) against a target segment held
// in place for the sub-step. Shared by the test between two moving objects
// (once per side), the test against an idle partner and the test against a
// static segment.
//
// Segments are one-sided: a segment faces along its left normal. An end of
// the mover's segment is followed only when its path leads with its own
// segment's normal and runs against the target's normal; an end of the target
// is followed along its path relative to the mover.

#include "Collision_DynamicObject.h"
#include "Collision_NarrowPhase.h"
#include "Math_LineSegment2D.h"
#include "Math_Vector2D.h"

namespace Collision2D::Narrow
{

struct SegmentSweep
{
    // The object whose motion carries the target's end points relative to it.
    const DynamicObject* mover = nullptr;
    Math::LineSegment2D start;       // the mover's segment at the sub-step start
    Math::LineSegment2D end;         // ... at the sub-step end
    Math::Point2D finalA;            // its ends at the end of the frame step
    Math::Point2D finalB;
    Math::Vector2D ownNormal;        // the start segment's left normal
    Math::LineSegment2D target;      // the target as it is held
    Math::Vector2D targetNormal;     // the target's left normal
    // A target end whose relative path runs exactly along (or against) this
    // unit vector gives an immediate contact.
    Math::Vector2D parallelReference;
    Math::Point2D startOrigin;       // the mover's origin at the sub-step start
    Math::Point2D subStepOrigin;     // ... at the sub-step end
    float stepFraction = 1.0f;
    float remaining = 1.0f;          // from the sub-step start to the end of the frame step
    float* best = nullptr;           // best resting depth so far
    bool* examined = nullptr;        // set when a facing test passed; may be null
};

// The mover's part of a half: its segment as placed for the sub-step, the
// start segment's left normal and its origin at the sub-step end.
inline SegmentSweep SegmentSweepFor(const DynamicObject& mover, const PlacedSegment& placed,
                                    const Math::Vector2D& ownNormal)
{
    SegmentSweep sweep;
    sweep.mover = &mover;
    sweep.start = placed.start;
    sweep.end = placed.end;
    sweep.finalA = placed.finalA;
    sweep.finalB = placed.finalB;
    sweep.ownNormal = ownNormal;
    sweep.subStepOrigin = mover.subStepPosition;
    return sweep;
}

// Runs the half and hands its contacts to sink; true when one was written.
bool SweepSegmentAgainstSegment(const SegmentSweep& sweep, ContactSink& sink);

} // namespace Collision2D::Narrow
