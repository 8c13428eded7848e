#pragma once

// The halves of the swept tests that involve circles, each shared by the
// tests between two moving objects, against an idle partner and against a
// static shape:
// - a segment of a moving object against a circle held in place: points of
//   the segment are carried back over the sub-step by the object's motion;
// - a moving circle against a segment held in place;
// - a moving circle against a circle held in place, in closed form.
// Segments are one-sided (they face along their left normal); a circle is
// followed only while it moves towards, or sideways to, what it may hit.

#include "Collision_DynamicObject.h"
#include "Collision_NarrowPhase.h"
#include "Math_Circle2D.h"
#include "Math_LineSegment2D.h"
#include "Math_Vector2D.h"

namespace Collision2D::Narrow
{

struct SegmentIntoCircle
{
    const DynamicObject* mover = nullptr;  // owns the segment
    Math::Point2D a1;                      // the segment at the sub-step end
    Math::Point2D b1;
    Math::Circle2D circle;                 // the circle as it is held
    Math::Point2D subStepOrigin;           // the mover's origin at the sub-step end
    float stepFraction = 1.0f;
    float remainingAfter = 0.0f;           // from the sub-step end to the end of the frame step
    float* best = nullptr;
    bool* examined = nullptr;              // may be null
};

struct CircleOntoSegment
{
    const DynamicObject* mover = nullptr;  // owns the circle; carries the segment's ends back
    Math::Point2D c0;                      // centre at the sub-step start
    Math::Point2D c1;                      // centre at the sub-step end
    float radius = 0.0f;
    Math::Point2D finalCentre;             // centre at the end of the frame step
    Math::LineSegment2D segment;           // the segment as it is held
    // DirectionOf(segment) when the caller has it already; found here otherwise.
    const Math::Vector2D* segmentDirection = nullptr;
    // The length and the direction of c1 - c0 when the caller has them already.
    const float* pathLength = nullptr;
    const Math::Vector2D* pathDirection = nullptr;
    Math::Point2D subStepOrigin;           // the mover's origin at the sub-step end
    float stepFraction = 1.0f;
    float* best = nullptr;
    bool* examined = nullptr;
};

struct CircleOntoCircle
{
    Math::Point2D c0;                      // moving centre at the sub-step start
    Math::Point2D c1;                      // ... at the sub-step end
    float radius = 0.0f;
    Math::Point2D held;                    // the held circle
    float heldRadius = 0.0f;
    // The moving centre from which the penetration of a touch on the path,
    // and of an overlap at the start, is measured.
    Math::Point2D crossingReference;
    Math::Point2D restingReference;
    float* best = nullptr;
    bool* examined = nullptr;
};

// The moving shape's part of each sweep, from the shape as placed for the
// sub-step (and the origin at the sub-step end of the mover that owns it).
inline SegmentIntoCircle SegmentIntoCircleFor(const DynamicObject& mover, const PlacedSegment& segment)
{
    SegmentIntoCircle sweep;
    sweep.mover = &mover;
    sweep.a1 = segment.end.pointA;
    sweep.b1 = segment.end.pointB;
    sweep.subStepOrigin = mover.subStepPosition;
    return sweep;
}

inline CircleOntoSegment CircleOntoSegmentFor(const DynamicObject& mover, const PlacedCircle& circle)
{
    CircleOntoSegment sweep;
    sweep.mover = &mover;
    sweep.c0 = circle.start;
    sweep.c1 = circle.end;
    sweep.radius = circle.radius;
    sweep.finalCentre = circle.final;
    sweep.subStepOrigin = mover.subStepPosition;
    return sweep;
}

inline CircleOntoCircle CircleOntoCircleFor(const PlacedCircle& circle)
{
    CircleOntoCircle sweep;
    sweep.c0 = circle.start;
    sweep.c1 = circle.end;
    sweep.radius = circle.radius;
    return sweep;
}

// Each runs one pair of shapes and hands its contacts to sink; true when one
// was written.
bool SweepSegmentIntoCircle(const SegmentIntoCircle& sweep, ContactSink& sink);
bool SweepCircleOntoSegment(const CircleOntoSegment& sweep, ContactSink& sink);
bool SweepCircleOntoCircle(const CircleOntoCircle& sweep, ContactSink& sink);

} // namespace Collision2D::Narrow
