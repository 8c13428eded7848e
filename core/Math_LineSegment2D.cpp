/*
 * Classifies a segment against segments, rays, lines and circles, and writes the common point or
 * stretch. Each test expresses a meeting place as a parameter from 0 at pointA to 1 at pointB and
 * rejects what falls outside. Near-parallel directions leave the crossing formula, whose divisor
 * would vanish, for tests of offset and, with segments and rays, of overlap. Outputs are written
 * only for results that have a point or an overlap.
 */
#include "Math_LineSegment2D.h"

#include "Core_File.h"
#include "Math_Circle2D.h"
#include "Math_Constants.h"
#include "Math_Line2D.h"
#include "Math_Ray2D.h"

#include <algorithm>
#include <cmath>

namespace Math
{
    namespace
    {
        // Parameter of p along the line from origin with direction w, measured
        // on x unless w is nearly vertical.
        float ParameterAlong(const Point2D& p, const Point2D& origin, const Vector2D& w)
        {
            Vector2D offset = p - origin;
            // Dividing by the x part of a nearly vertical direction would magnify rounding errors,
            // so y takes over there.
            if (std::fabs(w.x) >= kEpsilon)
                return offset.x / w.x;
            return offset.y / w.y;
        }

        // 0 <= t <= 1; not-a-number is out of range.
        bool InRange(float t)
        {
            return t >= 0.0f && t <= 1.0f;
        }

        bool IsParallel(float cross)
        {
            // Written as a negation so that not-a-number counts as parallel and never reaches the
            // division by the cross product.
            return !(cross > kEpsilon || cross < -kEpsilon);
        }

        // The common part of the shorter collinear segment PQ and the longer
        // segment from start to end; false when they share no point.
        bool ClipCollinear(const Point2D& P, const Point2D& Q, const Point2D& start, const Point2D& end,
                           bool sameDirection, Point2D& first, Point2D& second)
        {
            Vector2D along = end - start;
            bool pIn = InRange(ParameterAlong(P, start, along));
            bool qIn = InRange(ParameterAlong(Q, start, along));
            // Testing the two ends of PQ is enough only because PQ is not the longer segment, so
            // it cannot stick out at both sides. On a longer segment from 0 to 10, P = 8 and Q =
            // 12 give 8 to 10, while P = 2 and Q = -3 run the other way and give 2 to 0. Segments
            // that merely touch give an overlap of zero length.
            if (pIn && qIn)
                first = P, second = Q;
            else if (pIn)
                first = P, second = sameDirection ? end : start;
            else if (qIn)
                first = Q, second = sameDirection ? start : end;
            else
                return false;
            return true;
        }

        struct SegmentCircleQuadratic
        {
            float a, b, disc;
        };

        // |A + t u - O|^2 = r^2 as a t^2 + b t + c = 0, for u = B - A.
        SegmentCircleQuadratic MakeSegmentCircleQuadratic(const LineSegment2D& s, const Circle2D& circle)
        {
            const Point2D& A = s.pointA;
            const Point2D& O = circle.center;
            Vector2D u = s.pointB - A;
            float a = Dot(u, u);
            float b = 2.0f * Dot(u, A - O);
            float c = Dot(A, A) - 2.0f * Dot(A, O) + Dot(O, O) - circle.radius * circle.radius;
            return {a, b, b * b - 4.0f * a * c};
        }

        // The collinear cases shared by ClassifyToLineSegment and Classify.
        int ClassifyCollinear(const LineSegment2D& s, const LineSegment2D& t, LineSegment2D* overlap)
        {
            const Point2D& A = s.pointA;
            const Point2D& B = s.pointB;
            const Point2D& C = t.pointA;
            const Point2D& D = t.pointB;
            Vector2D u = B - A;
            Vector2D v = D - C;
            bool sameDirection = Dot(u, v) > 0.0f;

            Point2D first, second;
            // Puts the shorter segment first, as ClipCollinear requires; at equal lengths s is
            // clipped against t.
            bool overlaps = v.GetLength() < u.GetLength()
                                ? ClipCollinear(C, D, A, B, sameDirection, first, second)
                                : ClipCollinear(A, B, C, D, sameDirection, first, second);
            if (!overlaps)
                return ResultCollinearDisjoint;
            if (overlap != nullptr)
                *overlap = LineSegment2D(first, second);
            return ResultCoincident;
        }

        // Crossing of two non-parallel segments; writes point only on a hit.
        int ClassifyCrossing(const LineSegment2D& s, const LineSegment2D& t, float den, Point2D* point)
        {
            Vector2D u = s.pointB - s.pointA;
            Vector2D v = t.pointB - t.pointA;
            Vector2D ac = t.pointA - s.pointA;
            // Crossing both sides of A + u * alongS = C + v * alongT with v, then with u, removes
            // one unknown each time. For (0, 0)-(4, 0) and (1, -1)-(1, 3), den is 16 and both
            // parameters are 4 / 16 = 0.25, so the point is (1, 0).
            float alongS = Cross(ac, v) / den;
            float alongT = Cross(ac, u) / den;
            if (!InRange(alongS) || !InRange(alongT))
                return ResultNone;
            if (point != nullptr)
                *point = s.pointA + u * alongS;
            return ResultOnePoint;
        }
    }

    int LineSegment2D::ClassifyToLineSegment(const LineSegment2D& other, Point2D& point, LineSegment2D& overlap) const
    {
        Vector2D u = pointB - pointA;
        Vector2D v = other.pointB - other.pointA;
        float den = Cross(u, v);
        if (!IsParallel(den))
            return ClassifyCrossing(*this, other, den, &point);
        // Collinear within one squared length unit, not within EPS.
        float offset = Cross(other.pointA - pointA, u);
        // The offset is the distance from this segment's line times this segment's length: at
        // length 10, a distance of up to 0.1 still counts as collinear.
        if (offset < -1.0f || offset > 1.0f)
            return ResultParallel;
        return ClassifyCollinear(*this, other, &overlap);
    }

    // Gives the code alone, without point or overlap. Collinear here means an offset of exactly
    // zero, so a pair slightly apart can be parallel here and coincident in ClassifyToLineSegment.
    int LineSegment2D::Classify(const LineSegment2D& a, const LineSegment2D& b)
    {
        Vector2D u = a.pointB - a.pointA;
        Vector2D v = b.pointB - b.pointA;
        float den = Cross(u, v);
        if (!IsParallel(den))
            return ClassifyCrossing(a, b, den, nullptr);
        if (Cross(b.pointA - a.pointA, u) != 0.0f)
            return ResultParallel;
        return ClassifyCollinear(a, b, nullptr);
    }

    int LineSegment2D::ClassifyToCircle(const Circle2D& circle, Point2D points[2]) const
    {
        Vector2D u = pointB - pointA;
        auto [a, b, disc] = MakeSegmentCircleQuadratic(*this, circle);
        if (disc < 0.0f)
            return ResultNone;
        if (disc == 0.0f)
        {
            float t = -b / (2.0f * a);
            // A zero-length segment makes a, b and disc zero; the 0 / 0 then fails this range
            // test.
            if (!InRange(t))
                return ResultNone;
            points[0] = pointA + u * t;
            return ResultTangent;
        }
        float q = std::sqrt(disc);
        // As a is positive here, t1 is the smaller root and points[0] is the meeting place nearer
        // pointA when both are in range.
        float t1 = (-b - q) / (2.0f * a);
        float t2 = (q - b) / (2.0f * a);
        if (InRange(t1))
        {
            points[0] = pointA + u * t1;
            if (!InRange(t2))
                return ResultOneCirclePoint;
            points[1] = pointA + u * t2;
            return ResultTwoPoints;
        }
        // A segment wholly inside the circle ends here too, with t1 below 0 and t2 above 1, since
        // it does not meet the circle itself.
        if (!InRange(t2))
            return ResultNone;
        points[0] = pointA + u * t2;
        return ResultOneCirclePoint;
    }

    int LineSegment2D::ClassifyToRay(const Ray2D& ray, Point2D& point, LineSegment2D& overlap) const
    {
        const Point2D& O = ray.origin;
        const Vector2D& d = ray.direction;
        Vector2D u = pointB - pointA;
        float den = Cross(u, d);
        if (std::fabs(den) > kEpsilon)
        {
            // t runs along the segment and must lie in 0 to 1; s runs along the ray and needs only
            // to be non-negative.
            float t = Cross(O - pointA, d) / den;
            float s = Cross(O - pointA, u) / den;
            if (!(s >= 0.0f) || !InRange(t))
                return ResultNone;
            point = pointA + u * t;
            return ResultOnePoint;
        }
        if (Cross(O - pointA, u) != 0.0f)
            return ResultParallel;

        // From here on the ends are placed by their parameters along the ray, where 0 is the
        // origin and negative values lie behind it.
        float tA = ParameterAlong(pointA, O, d);
        float tB = ParameterAlong(pointB, O, d);
        if (tA > 0.0f && tB >= 0.0f)
        {
            overlap = LineSegment2D(pointA, pointB);
            return ResultCoincident;
        }
        if (tA > 0.0f && tB < 0.0f)
        {
            overlap = LineSegment2D(pointA, O);
            return ResultCoincident;
        }
        // Part or all of the segment lies ahead of the origin. With the origin at 0, pointA at -2
        // and pointB at 3, the overlap runs from 3 back to 0.
        if (tA <= 0.0f && tB > 0.0f)
        {
            overlap = LineSegment2D(pointB, O);
            return ResultCoincident;
        }
        // Both parameters are now zero or negative, so the most the two can share is an end lying
        // on the origin.
        if (tA == 0.0f)
        {
            point = pointA;
            return ResultOnePoint;
        }
        if (tB == 0.0f)
        {
            point = pointB;
            return ResultOnePoint;
        }
        return ResultCollinearDisjoint;
    }

    int LineSegment2D::ClassifyToLine(const Line2D& line, Point2D& point) const
    {
        const Point2D& P = line.point;
        const Vector2D& d = line.direction;
        Vector2D u = pointB - pointA;
        float den = Cross(u, d);
        if (std::fabs(den) > kEpsilon)
        {
            // Only the segment's parameter is checked, because the line has no ends.
            float t = Cross(P - pointA, d) / den;
            if (!InRange(t))
                return ResultNone;
            point = pointA + u * t;
            return ResultOnePoint;
        }
        // The parallel case needs an offset of exactly zero to be coincident, and writes no point.
        return Cross(P - pointA, u) == 0.0f ? ResultCoincident : ResultParallel;
    }

    bool LineSegment2D::Perpendicular(const LineSegment2D& other) const
    {
        return IsInRange(Dot(pointB - pointA, other.pointB - other.pointA), 0.0f, kEpsilon);
    }

    bool LineSegment2D::Parallel(const LineSegment2D& other) const
    {
        return IsInRange(Cross(pointB - pointA, other.pointB - other.pointA), 0.0f, kEpsilon);
    }

    bool LineSegment2D::Alligned(const LineSegment2D& other) const
    {
        // The directions may differ within the tolerance, but the other segment's pointA must lie
        // exactly on this line.
        return Parallel(other) && Cross(other.pointA - pointA, pointB - pointA) == 0.0f;
    }

    float LineSegment2D::AngleBetween(const LineSegment2D& other) const
    {
        Vector2D u = pointB - pointA;
        Vector2D v = other.pointB - other.pointA;
        // Works on local copies, so the segments keep their ends. The result of std::acos is in
        // radians: 0 for equal directions, pi for opposite ones.
        u.Normalize();
        v.Normalize();
        // Clamped: rounding can push the cosine of parallel directions past 1.
        float cosine = std::clamp(Dot(u, v) / (u.GetLength() * v.GetLength()), -1.0f, 1.0f);
        return std::acos(cosine);
    }

    bool LineSegment2D::Tangent(const Circle2D& circle, Point2D& point) const
    {
        Vector2D u = pointB - pointA;
        auto [a, b, disc] = MakeSegmentCircleQuadratic(*this, circle);
        // Accepts a near touch that ClassifyToCircle, which compares with exact zero, reports as
        // something else. The touching point must still fall between the ends.
        if (!IsInRange(disc, 0.0f, kEpsilon))
            return false;
        float t = -b / (2.0f * a);
        if (!InRange(t))
            return false;
        point = pointA + u * t;
        return true;
    }

    void LineSegment2D::Save(Core::File& file) const
    {
        // Load reads the ends in this same order, so the two methods must change together.
        WriteVector2D(file, pointA);
        WriteVector2D(file, pointB);
    }

    void LineSegment2D::Load(Core::File& file)
    {
        ReadVector2D(file, pointA);
        ReadVector2D(file, pointB);
    }
}
