/*
 * Classifies an infinite line against lines, rays, circles and segments, and writes the meeting
 * points. Line and ray tests solve with cross products and go to ClassifyParallel when the
 * directions are near parallel; circle tests use the shared quadratic, whose roots are parameters
 * along the direction. Directions need not be unit length.
 */
#include "Math_Line2D.h"

#include "Math_Circle2D.h"
#include "Math_Constants.h"
#include "Math_LineCircleQuadratic.h"
#include "Math_Ray2D.h"

#include <cmath>

namespace Math
{
    namespace
    {
        // Parallel directions: 20 when other lies off the line through o
        // along d, 19 when on it.
        int ClassifyParallel(const Point2D& o, const Vector2D& d, const Point2D& other)
        {
            return d.y * (other.x - o.x) - d.x * (other.y - o.y) != 0.0f ? ResultParallel : ResultCoincident;
        }
    }

    int Line2D::ClassifyToLine(const Line2D& other, Point2D& crossing) const
    {
        float e = Cross(direction, other.direction);
        // The cross product also grows with both directions' lengths, so the tolerance is not a
        // fixed angle.
        if (IsInRange(e, 0.0f, kEpsilon))
            return ClassifyParallel(point, direction, other.point);
        // For the x axis from (0, 0) and a vertical line through (2, -1) with direction (0, 1), e
        // = 1 and t = 2, so the crossing is (2, 0).
        float t = (other.direction.y * (other.point.x - point.x) - other.direction.x * (other.point.y - point.y)) / e;
        crossing = point + direction * t;
        return ResultOnePoint;
    }

    int Line2D::ClassifyToRay(const Ray2D& ray, Point2D& crossing) const
    {
        float e = Cross(direction, ray.direction);
        if (IsInRange(e, 0.0f, kEpsilon))
            return ClassifyParallel(point, direction, ray.origin);
        float s = (direction.x * (point.y - ray.origin.y) - direction.y * (point.x - ray.origin.x)) / e;
        // Negative s lies behind the ray's origin. The negated form also turns away not-a-number.
        if (!(s >= 0.0f))
            return ResultNone;
        crossing = ray.origin + ray.direction * s;
        return ResultOnePoint;
    }

    int Line2D::ClassifyToCircle(const Circle2D& circle, Point2D points[2]) const
    {
        LineCircleQuadratic q = MakeLineCircleQuadratic(point, direction, circle);
        if (q.a == 0.0f || q.disc < 0.0f)  // a zero direction is no line
            return ResultNone;
        if (q.disc == 0.0f)
        {
            points[0] = point + direction * (-q.b / (2.0f * q.a));
            return ResultTangent;
        }
        // Two points share the code of a single crossing, so the caller must read both. From (-5,
        // 0) along (1, 0) to a circle of radius 3 at the origin, disc = 100 - 64 = 36, t is 2 and
        // 8, and the points are (-3, 0) and (3, 0).
        float root = std::sqrt(q.disc);
        points[0] = point + direction * ((-q.b - root) / (2.0f * q.a));
        points[1] = point + direction * ((root - q.b) / (2.0f * q.a));
        return ResultOnePoint;
    }

    bool Line2D::Tangent(const Circle2D& circle, Point2D& touching) const
    {
        LineCircleQuadratic q = MakeLineCircleQuadratic(point, direction, circle);
        // ClassifyToCircle wants disc exactly zero, so a near touch can pass here and count there
        // as a miss or two points.
        if (q.a == 0.0f || !IsInRange(q.disc, 0.0f, kEpsilon))
            return false;
        touching = point + direction * (-q.b / (2.0f * q.a));
        return true;
    }

    int Line2D::ClassifyToLineSegment(const LineSegment2D& segment, Point2D& crossing) const
    {
        return segment.ClassifyToLine(*this, crossing);
    }

    bool Line2D::Parallel(const Line2D& other) const
    {
        return IsInRange(Cross(direction, other.direction), 0.0f, kEpsilon);
    }

    bool Line2D::Perpendicular(const Line2D& other) const
    {
        return IsInRange(Dot(direction, other.direction), 0.0f, kEpsilon);
    }

    float Line2D::AngleBetween(const Line2D& other) const
    {
        // The qualifier is needed because the member's name hides the free function.
        return Math::AngleBetween(direction, other.direction);
    }
}
