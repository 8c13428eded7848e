#pragma once

// The scratch a collision layer keeps for the moving object whose sweeps
// against the statics are in progress: its origins and circles per sub-step.

#include "Collision_PlacedShapes.h"
#include "Core_PooledVector.h"
#include "Math_Vector2D.h"

#include <cstddef>
#include <cstdint>

namespace Collision2D
{

// What a moving object's sweeps against the statics keep while its pose is
// fixed: by sub-step, the origin at its start and end and (circle count
// entries each) the circles placed over it, placed for the first static and
// reused for the others. Only one object sweeps at a time, so its layer keeps
// one scratch for all of them: it stays in the cache from one object to the
// next, where a scratch per object would be fetched anew for each. The arrays
// grow to the largest sub-step and circle counts seen and never shrink.
struct StaticSweepScratch
{
    struct SweptOrigin
    {
        Math::Point2D start;
        Math::Point2D end;
    };
    struct SweptCircle
    {
        PlacedCircle placed;
        // Length and direction of placed.end - placed.start.
        float pathLength = 0.0f;
        Math::Vector2D pathDirection;
    };

    Core::PooledVector<SweptOrigin> origins;
    Core::PooledVector<SweptCircle> circles;
    std::int32_t subStepsPlaced = 0;
    std::size_t segmentCount = 0;
    std::size_t circleCount = 0;
};

} // namespace Collision2D
