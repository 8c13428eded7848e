#pragma once

// 2D vectors and points: two floats, zero by default. A point is a vector
// with a position's extra queries; point minus point gives a vector.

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
        Vector2D& operator+=(const Vector2D& other);
        Vector2D& operator-=(const Vector2D& other);
        Vector2D& operator*=(float factor);
        Vector2D& operator/=(float divisor);
        bool operator==(const Vector2D& other) const { return x == other.x && y == other.y; }
        bool operator!=(const Vector2D& other) const { return !(*this == other); }

        void ScaleComponents(float sx, float sy);
        float GetLength() const;
        // Divides by the length unless it lies within (-0.0005, 0.0005).
        void Normalize();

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
    void Normalize(Vector2D& v);
    // The unit vector, or (0, 0) for a zero vector.
    Vector2D Normalized(const Vector2D& v);
    float Dot(const Vector2D& a, const Vector2D& b);
    // a.x * b.y - a.y * b.x
    float Cross(const Vector2D& a, const Vector2D& b);
    // centre - tolerance <= value <= centre + tolerance
    bool IsInRange(float value, float centre, float tolerance);

    // Stream form: x, y as two little-endian floats (8 bytes).
    void WriteVector2D(Core::File& file, const Vector2D& v);
    void ReadVector2D(Core::File& file, Vector2D& v);
}
