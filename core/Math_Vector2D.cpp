/*
 * Places a point relative to a circle or an infinite line, and moves vectors to and from a file as
 * two floats. The line queries project the point onto the direction, so the direction need not
 * have unit length.
 */
#include "Math_Vector2D.h"

#include "Math_Circle2D.h"
#include "Math_Line2D.h"

namespace Math
{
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
        // For origin (0, 0), direction (2, 0) and the point (3, 4), t is 6 / 4 = 1.5, the foot (3,
        // 0) and the distance 4.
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
        // Both floats come in one read into a buffer, so a short read cannot change x without y.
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
