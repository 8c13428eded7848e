#pragma once

// 4D vectors in homogeneous form (w 1 by default), transformed by 4x4
// matrices.

namespace Math
{
    struct Matrix4x4;

    struct Vector4D
    {
        float x = 0.0f;
        float y = 0.0f;
        float z = 0.0f;
        float w = 1.0f;

        constexpr Vector4D() = default;
        constexpr Vector4D(float xValue, float yValue, float zValue, float wValue)
            : x(xValue), y(yValue), z(zValue), w(wValue) {}

        void SetZero() { x = y = z = w = 0.0f; }
        void Set(float xValue, float yValue, float zValue, float wValue);
        // this = m * this (column vector, all four rows).
        void Transform(const Matrix4x4& m);
        bool operator==(const Vector4D& o) const { return x == o.x && y == o.y && z == o.z && w == o.w; }
    };

    // m * v with v as a column vector.
    Vector4D operator*(const Matrix4x4& m, const Vector4D& v);
}
