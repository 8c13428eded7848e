#pragma once

// Where the line o + t d meets a circle: |o + t d - c|^2 = r^2 written as
// a t^2 + b t + c = 0, with c summed term by term. Shared by lines and rays.

#include "Math_Circle2D.h"
#include "Math_Vector2D.h"

namespace Math
{
    struct LineCircleQuadratic
    {
        float a, b, disc;
    };

    inline LineCircleQuadratic MakeLineCircleQuadratic(const Point2D& o, const Vector2D& d, const Circle2D& circle)
    {
        const Point2D& c = circle.center;
        float A = d.x * d.x + d.y * d.y;
        float B = 2.0f * d.x * (o.x - c.x) + 2.0f * d.y * (o.y - c.y);
        float C = o.x * o.x - 2.0f * o.x * c.x + c.x * c.x + o.y * o.y - 2.0f * o.y * c.y + c.y * c.y -
                  circle.radius * circle.radius;
        return {A, B, B * B - 4.0f * A * C};
    }
}
