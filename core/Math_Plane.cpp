/*
 * Keeps a plane in two forms, point with normal and the four coefficients, and tells on which side
 * a point lies. Each setter fills both forms, but ClassifyPoint reads only point and normal, so
 * changing a coefficient directly doesn't affect it.
 */
#include "Math_Plane.h"

namespace Math
{
    namespace
    {
        constexpr float kZeroCoefficient = 0.0005f;
        constexpr float kOnPointDistance = 0.05f;

        bool IsUsable(float coefficient)
        {
            return coefficient >= kZeroCoefficient || coefficient <= -kZeroCoefficient;
        }
    }

    void Plane::SetFromPointNormal(const Vector3D& pointOnPlane, const Vector3D& planeNormal)
    {
        point = pointOnPlane;
        normal = planeNormal;
        a = normal.x;
        b = normal.y;
        c = normal.z;
        d = -Dot(point, normal);
    }

    void Plane::SetFromCoefficients(float aValue, float bValue, float cValue, float dValue)
    {
        a = aValue;
        b = bValue;
        c = cValue;
        d = dValue;
        normal = {a, b, c};
        // Setting the other two coordinates to 0 leaves one division: 2z - 6 = 0 gives the point
        // (0, 0, 3).
        if (IsUsable(c))
            point = {0.0f, 0.0f, -d / c};
        else if (IsUsable(b))
            point = {0.0f, -d / b, 0.0f};
        else if (IsUsable(a))
            point = {-d / a, 0.0f, 0.0f};
    }

    int Plane::ClassifyPoint(const Vector3D& p) const
    {
        Vector3D offset = p - point;
        if (offset.GetLength() < kOnPointDistance)
            return PlaneOn;
        // Only the sign matters, so the normal needn't have unit length.
        float side = Dot(offset, normal);
        if (side > 0.0f)
            return PlaneFront;
        if (side < 0.0f)
            return PlaneBehind;
        return PlaneOn;
    }
}
