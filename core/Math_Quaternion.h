#pragma once

// Rotations in 3D: w first, then x, y, z.

#include "Math_Matrix4x4.h"
#include "Math_Vector3D.h"

namespace Math
{
    struct Quaternion
    {
        float w = 1.0f;
        float x = 0.0f;
        float y = 0.0f;
        float z = 0.0f;

        constexpr Quaternion() = default;
        constexpr Quaternion(float wValue, float xValue, float yValue, float zValue)
            : w(wValue), x(xValue), y(yValue), z(zValue) {}

        // this = this x other (Hamilton product).
        Quaternion& operator*=(const Quaternion& other);
        Quaternion operator*(const Quaternion& other) const;

        // Divides all four by the length unless it is 0.
        void Normalize();

        // Rotation by angle degrees about axis (normalised first).
        void SetFromAxisAngle(const Vector3D& axis, float degrees);
        static Quaternion MakeFromAxisAngle(const Vector3D& axis, float degrees);

        Matrix4x4 ToMatrix4x4() const;
    };
}
