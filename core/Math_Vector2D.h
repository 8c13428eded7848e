#pragma once

// 2D vectors and points: two floats, zero by default. A point is a vector
// with a position's extra queries; point minus point gives a vector. The
// small operations are inline: the collision and physics steps call them in
// their innermost loops.

#include <cmath>

namespace Core { class File; }

namespace Math
{
    class Circle2D;
    class Line2D;

    struct Vector2D
    {
        float x = 0.0f;
        float y = 0.0f;

        constexpr Vector2D() = default;
        constexpr Vector2D(float xValue, float yValue) : x(xValue), y(yValue) {}

        Vector2D operator-() const { return {-x, -y}; }
        Vector2D operator+(const Vector2D& other) const { return {x + other.x, y + other.y}; }
        Vector2D operator-(const Vector2D& other) const { return {x - other.x, y - other.y}; }
        Vector2D operator*(float factor) const { return {x * factor, y * factor}; }
        Vector2D operator/(float divisor) const { return {x / divisor, y / divisor}; }
        Vector2D& operator+=(const Vector2D& other)
        {
            x += other.x;
            y += other.y;
            return *this;
        }
        Vector2D& operator-=(const Vector2D& other)
        {
            x -= other.x;
            y -= other.y;
            return *this;
        }
        Vector2D& operator*=(float factor)
        {
            x *= factor;
            y *= factor;
            return *this;
        }
        Vector2D& operator/=(float divisor)
        {
            x /= divisor;
            y /= divisor;
            return *this;
        }
        bool operator==(const Vector2D& other) const { return x == other.x && y == other.y; }
        bool operator!=(const Vector2D& other) const { return !(*this == other); }

        void ScaleComponents(float sx, float sy)
        {
            x *= sx;
            y *= sy;
        }
        float GetLength() const { return std::sqrt(x * x + y * y); }
        // Divides by the length unless it lies within (-0.0005, 0.0005).
        void Normalize()
        {
            const float length = GetLength();
            if (length > -0.0005f && length < 0.0005f)
                return;
            x /= length;
            y /= length;
        }

        void Save(Core::File& file) const;
        void Load(Core::File& file);
    };

    inline Vector2D operator*(float factor, const Vector2D& v) { return v * factor; }

    struct Point2D : Vector2D
    {
        constexpr Point2D() = default;
        constexpr Point2D(float xValue, float yValue) : Vector2D(xValue, yValue) {}
        constexpr Point2D(const Vector2D& v) : Vector2D(v) {}

        // 2 outside, 3 inside, 0 exactly on the circle.
        int ClassifyToCircle(const Circle2D& circle) const;
        // Distance to the infinite line through origin along direction (not
        // zero); the foot of the perpendicular goes to foot.
        float GetDistanceToLine(const Point2D& origin, const Vector2D& direction, Point2D& foot) const;
        // The same for a line; a zero direction leaves foot as the caller
        // set it and gives the distance to it.
        float GetDistanceToLine2D(const Line2D& line, Point2D& foot) const;
    };

    // Divides by the length unless it is exactly 0.
    inline void Normalize(Vector2D& v)
    {
        const float length = v.GetLength();
        if (length == 0.0f)
            return;
        v.x /= length;
        v.y /= length;
    }

    // The unit vector, or (0, 0) for a zero vector.
    inline Vector2D Normalized(const Vector2D& v)
    {
        const float length = v.GetLength();
        if (length == 0.0f)
            return {};
        return {v.x / length, v.y / length};
    }

    inline float Dot(const Vector2D& a, const Vector2D& b) { return a.x * b.x + a.y * b.y; }

    // a.x * b.y - a.y * b.x
    inline float Cross(const Vector2D& a, const Vector2D& b) { return a.x * b.y - a.y * b.x; }

    // centre - tolerance <= value <= centre + tolerance
    inline bool IsInRange(float value, float centre, float tolerance)
    {
        return centre - tolerance <= value && value <= centre + tolerance;
    }

    // Stream form: x, y as two little-endian floats (8 bytes).
    void WriteVector2D(Core::File& file, const Vector2D& v);
    void ReadVector2D(Core::File& file, Vector2D& v);
}
