/*
 * Finds how two circles lie to each other and where they meet, and stores circles in files. Cases
 * without a meeting point return first, so the construction of the points runs only for circles
 * that touch or cross. Tests against segments are passed on to the segment.
 */
#include "Math_Circle2D.h"

#include "Core_File.h"
#include "Math_LineSegment2D.h"
#include "Math_ResultCodes.h"

#include <cmath>

namespace Math
{
    int Circle2D::ClassifyToCircle(const Circle2D& other, Point2D points[2]) const
    {
        const Point2D& P1 = center;
        const Point2D& P2 = other.center;
        const float r1 = radius;
        const float r2 = other.radius;
        const float dx = P2.x - P1.x;
        const float dy = P2.y - P1.y;
        const float d2 = dx * dx + dy * dy;
        const float d = std::sqrt(d2);

        if (d + r2 < r1)
            return ResultContainsOther;
        if (d + r1 < r2)
            return ResultInside;
        // Concentric circles of unequal radius have already returned above, so past this test the
        // distance used as a divisor is not zero.
        if (P1 == P2 && r1 == r2)
            return ResultCoincident;

        const float inner = r1 - r2;
        const float outer = r1 + r2;
        int result;
        if (d2 == inner * inner)
            result = ResultTouchInside;
        else if (d2 > outer * outer)
            return ResultOutside;
        else if (d2 == outer * outer)
            result = ResultTouchOutside;
        else
            result = ResultTwoPoints;

        Vector2D n(dx, dy);
        n.Normalize();
        // Distance from this centre to the line through the meeting points. For radii 5 and 3 with
        // centres 4 apart along x, a = (16 + 25 - 9) / 8 = 4 and h = 3, giving (4, 3) and (4, -3)
        // from this centre.
        const float a = (d2 + r1 * r1 - r2 * r2) / (2.0f * d);
        const Point2D middle = P1 + n * a;
        if (result != ResultTwoPoints)
        {
            points[0] = middle;
            return result;
        }
        const float h = std::sqrt(r1 * r1 - a * a);
        Vector2D m(-dy, dx);
        m.Normalize();
        points[0] = middle + m * h;
        points[1] = middle - m * h;
        return result;
    }

    int Circle2D::ClassifyToLineSegment(const LineSegment2D& segment, Point2D points[2]) const
    {
        return segment.ClassifyToCircle(*this, points);
    }

    void Circle2D::Save(Core::File& file) const
    {
        WriteVector2D(file, center);
        file.WriteValue(radius);
    }

    void Circle2D::Load(Core::File& file)
    {
        ReadVector2D(file, center);
        // The radius is replaced only after a successful read.
        float value = radius;
        if (file.ReadValue(value))
            radius = value;
    }
}
