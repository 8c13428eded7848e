#pragma once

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
        Vector3D& operator+=(const Vector3D& o);
        Vector3D& operator-=(const Vector3D& o);
        Vector3D& operator*=(float factor);
        bool operator==(const Vector3D& o) const { return x == o.x && y == o.y && z == o.z; }
        bool operator!=(const Vector3D& o) const { return !(*this == o); }

        float GetLength() const;
        // Divides by the length unless it is exactly 0.
        void Normalize();
    };

    inline Vector3D operator*(float factor, const Vector3D& v) { return v * factor; }

    float Dot(const Vector3D& a, const Vector3D& b);
    Vector3D Cross(const Vector3D& a, const Vector3D& b);
}
