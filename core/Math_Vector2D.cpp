#include "Math_Vector2D.h"

#include "Math_Circle2D.h"
#include "Math_Line2D.h"

#include <cmath>

namespace Math
{
    namespace
    {
        constexpr float kZeroLength = 0.0005f;
    }

    Vector2D& Vector2D::operator+=(const Vector2D& other)
    {
        x += other.x;
        y += other.y;
        return *this;
    }

    Vector2D& Vector2D::operator-=(const Vector2D& other)
    {
        x -= other.x;
        y -= other.y;
        return *this;
    }

    Vector2D& Vector2D::operator*=(float factor)
    {
        x *= factor;
        y *= factor;
        return *this;
    }

    Vector2D& Vector2D::operator/=(float divisor)
    {
        x /= divisor;
        y /= divisor;
        return *this;
    }

    void Vector2D::ScaleComponents(float sx, float sy)
    {
        x *= sx;
        y *= sy;
    }

    float Vector2D::GetLength() const
    {
        return std::sqrt(x * x + y * y);
    }

    void Vector2D::Normalize()
    {
        float length = GetLength();
        if (length > -kZeroLength && length < kZeroLength)
            return;
        x /= length;
        y /= length;
    }

    void Normalize(Vector2D& v)
    {
        float length = v.GetLength();
        if (length == 0.0f)
            return;
        v.x /= length;
        v.y /= length;
    }

    Vector2D Normalized(const Vector2D& v)
    {
        float length = v.GetLength();
        if (length == 0.0f)
            return {};
        return {v.x / length, v.y / length};
    }

    float Dot(const Vector2D& a, const Vector2D& b)
    {
        return a.x * b.x + a.y * b.y;
    }

    float Cross(const Vector2D& a, const Vector2D& b)
    {
        return a.x * b.y - a.y * b.x;
    }

    bool IsInRange(float value, float centre, float tolerance)
    {
        return centre - tolerance <= value && value <= centre + tolerance;
    }

    int Point2D::ClassifyToCircle(const Circle2D& circle) const
    {
        float distance = (*this - circle.center).GetLength();
        if (circle.radius < distance)
            return 2;
        if (circle.radius > distance)
            return 3;
        return 0;
    }

    float Point2D::GetDistanceToLine(const Point2D& origin, const Vector2D& direction, Point2D& foot) const
    {
        float t = Dot(direction, *this - origin) / Dot(direction, direction);
        foot = origin + direction * t;
        return (*this - foot).GetLength();
    }

    float Point2D::GetDistanceToLine2D(const Line2D& line, Point2D& foot) const
    {
        float lengthSquared = Dot(line.direction, line.direction);
        if (lengthSquared != 0.0f)
        {
            float t = Dot(line.direction, *this - line.point) / lengthSquared;
            foot = line.point + line.direction * t;
        }
        return (*this - foot).GetLength();
    }
}

#include "Core_File.h"

namespace Math
{
    void WriteVector2D(Core::File& file, const Vector2D& v)
    {
        file.WriteValue(v.x);
        file.WriteValue(v.y);
    }

    // A failed read leaves the vector as it was.
    void ReadVector2D(Core::File& file, Vector2D& v)
    {
        float values[2];
        if (file.Read(values, sizeof(values)))
            v = {values[0], values[1]};
    }

    void Vector2D::Save(Core::File& file) const
    {
        WriteVector2D(file, *this);
    }

    void Vector2D::Load(Core::File& file)
    {
        ReadVector2D(file, *this);
    }
}
