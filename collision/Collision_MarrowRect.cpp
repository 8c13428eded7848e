/*
 * Streams collision rectangles and computes their overlap test, intersection, union and rotated
 * bounds, with y pointing up. The functions keep no state and take rectangles as given, without
 * reordering inverted edges. Each result is worked out in locals before it is stored, so an output
 * may be one of the inputs.
 */
#include "Collision_MarrowRect.h"

#include "Collision_Stream.h"

#include <cmath>

namespace Collision2D
{

MarrowRect::MarrowRect(float top_, float left_, float right_, float bottom_)
    : top(top_), left(left_), right(right_), bottom(bottom_)
{
}

bool MarrowRect::Save(Core::File& file) const
{
    // Each write stands before "&& ok", so all four are tried even after one fails, and the result
    // is true when all succeeded.
    bool ok = WriteValue(file, top);
    ok = WriteValue(file, left) && ok;
    ok = WriteValue(file, right) && ok;
    return WriteValue(file, bottom) && ok;
}

bool MarrowRect::Load(Core::File& file)
{
    // Reading stops at the first failure, so the fields after it keep their former values.
    return ReadValue(file, top) && ReadValue(file, left) && ReadValue(file, right) && ReadValue(file, bottom);
}

namespace
{
bool Within(float value, float low, float high)
{
    return low <= value && value <= high;
}
} // namespace

bool IsRectangleOverlapping(const MarrowRect& a, const MarrowRect& b)
{
    // The last clause catches b spanning a, where neither edge of b lies inside a: a from 2 to 3
    // and b from 0 to 5.
    const bool xMeet = Within(b.right, a.left, a.right) || Within(b.left, a.left, a.right) ||
                       (b.left <= a.left && a.right <= b.right);
    const bool yMeet = Within(b.bottom, a.bottom, a.top) || Within(b.top, a.bottom, a.top) ||
                       (b.bottom <= a.bottom && a.top <= b.top);
    return xMeet && yMeet;
}

int IntersectRectangles(const MarrowRect& a, const MarrowRect& b, MarrowRect& result)
{
    const MarrowRect r(a.top < b.top ? a.top : b.top, a.left > b.left ? a.left : b.left,
                       a.right < b.right ? a.right : b.right, a.bottom > b.bottom ? a.bottom : b.bottom);
    result.top = r.top;
    result.left = r.left;
    result.right = r.right;
    result.bottom = r.bottom;
    // A side of 0.9 truncates to 0 and counts as no intersection. The negated tests below also
    // reject NaN, which fails every comparison.
    const float width = r.right - r.left;
    const float height = r.top - r.bottom;
    // Truncation toward zero, done in floating point so huge values cannot overflow an int.
    if (!(std::trunc(width) >= 1.0f))
        return 0;
    if (!(std::trunc(height) >= 1.0f))
        return 0;
    return 1;
}

void UniteRectangles(const MarrowRect& a, const MarrowRect& b, MarrowRect& result)
{
    const float top = a.top > b.top ? a.top : b.top;
    const float bottom = a.bottom < b.bottom ? a.bottom : b.bottom;
    const float left = a.left < b.left ? a.left : b.left;
    const float right = a.right > b.right ? a.right : b.right;
    result.top = top;
    result.bottom = bottom;
    result.left = left;
    result.right = right;
}

void TransformRectangle(const MarrowRect& source, MarrowRect& destination, float dx, float dy, float angle)
{
    float top = source.top;
    float left = source.left;
    float right = source.right;
    float bottom = source.bottom;
    // Exactly 0 and 360 skip the trigonometry and keep the edges free of rounding; other full
    // turns such as 720 take the general path.
    if (angle != 0.0f && angle != 360.0f)
    {
        const float xs[4] = {source.right, source.left, source.left, source.right};
        const float ys[4] = {source.top, source.top, source.bottom, source.bottom};
        const float radians = static_cast<float>(static_cast<double>(angle) * 0.01745329238474369);
        const float c = static_cast<float>(std::cos(static_cast<double>(radians)));
        const float s = static_cast<float>(std::sin(static_cast<double>(radians)));
        float minX = 99999.0f;
        float minY = 99999.0f;
        float maxX = -99999.0f;
        float maxY = -99999.0f;
        // Rotate each corner and keep the extremes. At 90 degrees a rectangle with top 1, left 0,
        // right 2, bottom 0 sends (2, 1) to about (-1, 2), and the bounds become top 2, left -1,
        // right 0, bottom 0.
        for (int i = 0; i < 4; ++i)
        {
            const float x = c * xs[i] - s * ys[i];
            const float y = s * xs[i] + c * ys[i];
            if (x < minX)
                minX = x;
            if (x > maxX)
                maxX = x;
            if (y < minY)
                minY = y;
            if (y > maxY)
                maxY = y;
        }
        top = maxY;
        right = maxX;
        left = minX;
        bottom = minY;
    }
    // The offset is added after the rotation, so it is not rotated itself.
    destination.top = top + dy;
    destination.bottom = bottom + dy;
    destination.left = left + dx;
    destination.right = right + dx;
}

} // namespace Collision2D
