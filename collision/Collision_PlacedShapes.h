#pragma once

// A moving object's segment or circle placed at the start and end of a
// sub-step and at the end of the step, as the narrow phase sweeps it.

#include "Math_LineSegment2D.h"
#include "Math_Vector2D.h"

#include <cstdint>

namespace Collision2D
{

// A shape of an object placed for sub-step i (t0 to t1): at the start (the
// old-pose shape in the first sub-step), at the end (also written into the
// object's sub-step list) and at the end of the frame step.
struct PlacedSegment
{
    Math::LineSegment2D start;
    Math::LineSegment2D end;
    Math::Point2D finalA;
    Math::Point2D finalB;
    std::int32_t userId = 0;
};

struct PlacedCircle
{
    Math::Point2D start;
    Math::Point2D end;
    Math::Point2D final;
    float radius = 0.0f;
    std::int32_t userId = 0;
};

} // namespace Collision2D
