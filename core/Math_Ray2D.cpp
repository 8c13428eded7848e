/*
 * Intersects a 2D ray with circles, lines, segments and other rays, and compares ray directions. A
 * point on the ray is origin + direction * t with t >= 0, so the circle and ray tests solve for t
 * on the full line and then drop what lies behind the origin. Lines and segments are handled by
 * their own classes, which are passed this ray. The returned code tells the caller which outputs
 * were written.
 */
#include "Math_Ray2D.h"

#include "Math_Circle2D.h"
#include "Math_Constants.h"
#include "Math_Line2D.h"
#include "Math_LineCircleQuadratic.h"

#include <algorithm>
#include <cmath>

namespace Math
{
    namespace
    {
        constexpr float kRadiansToDegrees = 57.29578f;

        // Position of p along the ray from origin with direction d, measured
        // on x unless d is nearly vertical.
        float PositionAlong(const Point2D& p, const Point2D& origin, const Vector2D& d)
        {
            // Dividing by the x component is avoided when it is close to 0; for a direction of
            // about unit length, y is then close to 1 in size.
            if (std::fabs(d.x) >= kEpsilon)
                return (p.x - origin.x) / d.x;
            return (p.y - origin.y) / d.y;
        }
    }

    int Ray2D::ClassifyToCircle(const Circle2D& circle, Point2D points[2]) const
    {
        LineCircleQuadratic q = MakeLineCircleQuadratic(origin, direction, circle);
        if (q.disc < 0.0f)
            return ResultNone;
        if (q.disc == 0.0f)
        {
            float t = -q.b / (2.0f * q.a);
            // Written as a negated test so that a NaN is rejected as well; a plain t < 0 would let
            // it through.
            if (!(t >= 0.0f))
                return ResultNone;
            points[0] = origin + direction * t;
            return ResultOneCirclePoint;
        }
        float root = std::sqrt(q.disc);
        // With q.a positive, t1 is the nearer crossing, so points[0] comes before points[1] along
        // the ray. From (0, 0) along (1, 0), a circle of radius 2 at (5, 0) gives t1 = 3 and t2 =
        // 7.
        float t1 = (-q.b - root) / (2.0f * q.a);
        float t2 = (root - q.b) / (2.0f * q.a);
        if (t1 >= 0.0f)
        {
            points[0] = origin + direction * t1;
            if (!(t2 >= 0.0f))
                return ResultOneCirclePoint;
            points[1] = origin + direction * t2;
            return ResultTwoPoints;
        }
        // Here t1 lies behind the origin, as when the ray starts inside the circle, so only the
        // far crossing can count.
        if (!(t2 >= 0.0f))
            return ResultNone;
        points[0] = origin + direction * t2;
        return ResultOneCirclePoint;
    }

    bool Ray2D::Tangent(const Circle2D& circle, Point2D& point) const
    {
        LineCircleQuadratic q = MakeLineCircleQuadratic(origin, direction, circle);
        if (!IsInRange(q.disc, 0.0f, kEpsilon))
            return false;
        // No square root is taken, so a discriminant slightly below 0 that passes the check above
        // still gives a touching point.
        float t = -q.b / (2.0f * q.a);
        if (!(t >= 0.0f))
            return false;
        point = origin + direction * t;
        return true;
    }

    int Ray2D::ClassifyToRay(const Ray2D& other, Point2D& point, LineSegment2D& segment, Ray2D& ray) const
    {
        const Ray2D& p = *this;
        const Ray2D& q = other;
        // The cross product of the two directions; near 0 they are parallel or opposite and the
        // divisions by e below would be unusable.
        float e = q.direction.y * p.direction.x - q.direction.x * p.direction.y;
        if (std::fabs(e) > kEpsilon)
        {
            float dy = p.origin.y - q.origin.y;
            float dx = p.origin.x - q.origin.x;
            // Here t runs along p and u along q, and both must be at least 0. With p from (0, 0)
            // along (1, 0) and q from (3, -2) along (0, 1), e = 1, t = 3 and u = 2, so they meet
            // at (3, 0).
            float t = (q.direction.x * dy - q.direction.y * dx) / e;
            float u = (p.direction.x * dy - p.direction.y * dx) / e;
            if (!(t >= 0.0f) || !(u >= 0.0f))
                return ResultNone;
            point = p.origin + p.direction * t;
            return ResultOnePoint;
        }
        // This offset test is exact: parallel rays count as collinear only if it gives precisely
        // 0.
        if (p.direction.y * (q.origin.x - p.origin.x) - p.direction.x * (q.origin.y - p.origin.y) != 0.0f)
            return ResultParallel;

        float l = PositionAlong(p.origin, q.origin, q.direction);  // p's origin along q
        float m = PositionAlong(q.origin, p.origin, p.direction);  // q's origin along p
        if (l <= 0.0f && m <= 0.0f)
        {
            // Two negative values mean that each origin lies behind the other ray: origins at x =
            // 0 facing left and x = 4 facing right give l = m = -4.
            if (l != 0.0f && m != 0.0f)
                return ResultCollinearDisjoint;
            point = (l == 0.0f) ? p.origin : q.origin;
            return ResultOnePoint;
        }
        // Same direction is judged by the sign of the dot product, so that
        // directions that are not exactly of unit length are handled too.
        if (Dot(p.direction, q.direction) > 0.0f)
        {
            // The shared part is the ray that starts further ahead. For origins x = 5 (p) and x =
            // 2 (q), both facing right, l = 3 and p is taken.
            ray = (l > 0.0f) ? p : q;
            return ResultSameOverlap;
        }
        // The rays face each other, so what they share is the stretch between their origins.
        segment = LineSegment2D(p.origin, q.origin);
        return ResultOppositeOverlap;
    }

    int Ray2D::ClassifyToLine(const Line2D& line, Point2D& point) const
    {
        return line.ClassifyToRay(*this, point);
    }

    int Ray2D::ClassifyToLineSegment(const LineSegment2D& segment, Point2D& point, LineSegment2D& overlap) const
    {
        return segment.ClassifyToRay(*this, point, overlap);
    }

    bool Ray2D::Parallel(const Ray2D& other) const
    {
        // Opposite directions count as parallel too, since their cross product is also 0.
        return IsInRange(Cross(direction, other.direction), 0.0f, kEpsilon);
    }

    bool Ray2D::Perpendicular(const Ray2D& other) const
    {
        return IsInRange(Dot(direction, other.direction), 0.0f, kEpsilon);
    }

    float Ray2D::AngleBetween(const Ray2D& other) const
    {
        return Math::AngleBetween(direction, other.direction);
    }

    // Gives the unsigned angle in degrees, 0 to 180, whatever the order of the arguments: (1, 0)
    // and (0, 1) have cosine 0 and give 90.
    float AngleBetween(const Vector2D& a, const Vector2D& b)
    {
        Vector2D u = Normalized(a);
        Vector2D v = Normalized(b);
        // Clamped: rounding can push the cosine of parallel directions past 1.
        float cosine = std::clamp(Dot(u, v) / (u.GetLength() * v.GetLength()), -1.0f, 1.0f);
        return std::acos(cosine) * kRadiansToDegrees;
    }
}
