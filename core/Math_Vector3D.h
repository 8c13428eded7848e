/*
 * Holds a 3D vector as three plain floats with its operators, length and products defined inline.
 * The binary operators return new vectors, while the compound ones and Normalize change the vector
 * they are called on. Nothing checks for overflow or NaN, so such values pass on into the results.
 */
#pragma once

// 3D vectors: three floats, zero by default, with the dot and cross
// products.

#include <cmath>

namespace Math
{
    struct Vector3D
    {
        float x = 0.0f;
        float y = 0.0f;
        float z = 0.0f;

        constexpr Vector3D() = default;
        constexpr Vector3D(float xValue, float yValue, float zValue) : x(xValue), y(yValue), z(zValue) {}

        Vector3D operator-() const { return {-x, -y, -z}; }
        Vector3D operator+(const Vector3D& o) const { return {x + o.x, y + o.y, z + o.z}; }
        Vector3D operator-(const Vector3D& o) const { return {x - o.x, y - o.y, z - o.z}; }
        Vector3D operator*(float factor) const { return {x * factor, y * factor, z * factor}; }
        Vector3D& operator+=(const Vector3D& o)
        {
            x += o.x;
            y += o.y;
            z += o.z;
            return *this;
        }
        Vector3D& operator-=(const Vector3D& o)
        {
            x -= o.x;
            y -= o.y;
            z -= o.z;
            return *this;
        }
        Vector3D& operator*=(float factor)
        {
            x *= factor;
            y *= factor;
            z *= factor;
            return *this;
        }
        // Compares exactly, without a tolerance: results of different calculations may differ in
        // the last bit, and a vector holding a NaN is not equal even to itself.
        bool operator==(const Vector3D& o) const { return x == o.x && y == o.y && z == o.z; }
        bool operator!=(const Vector3D& o) const { return !(*this == o); }

        float GetLength() const { return std::sqrt(x * x + y * y + z * z); }
        // Divides by the length unless it is exactly 0.
        void Normalize()
        {
            // Taken once before the divisions, as x has already changed when y is divided.
            const float length = GetLength();
            if (length == 0.0f)
                return;
            x /= length;
            y /= length;
            z /= length;
        }
    };

    inline Vector3D operator*(float factor, const Vector3D& v) { return v * factor; }

    inline float Dot(const Vector3D& a, const Vector3D& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

    // The result is perpendicular to both: (1, 0, 0) and (0, 1, 0) give (0, 0, 1), and the swapped
    // order gives (0, 0, -1).
    inline Vector3D Cross(const Vector3D& a, const Vector3D& b)
    {
        return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    }
}
