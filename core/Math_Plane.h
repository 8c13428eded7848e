#pragma once

// A plane a x + b y + c z + d = 0 with a reference point on it.

#include "Math_Vector3D.h"

namespace Math
{
    // Results of Plane::ClassifyPoint.
    constexpr int PlaneOn = 0;
    constexpr int PlaneFront = 8;
    constexpr int PlaneBehind = 9;

    struct Plane
    {
        Vector3D point;
        Vector3D normal;
        float a = 0.0f;
        float b = 0.0f;
        float c = 0.0f;
        float d = 0.0f;

        void SetFromPointNormal(const Vector3D& pointOnPlane, const Vector3D& planeNormal);
        // The reference point is taken on the first axis (z, y, x) whose
        // coefficient is at least 0.0005 in size; otherwise it is kept.
        void SetFromCoefficients(float aValue, float bValue, float cValue, float dValue);
        // 0 within 0.05 of the reference point or on the plane, 8 in front, 9 behind.
        int ClassifyPoint(const Vector3D& p) const;
    };
}
