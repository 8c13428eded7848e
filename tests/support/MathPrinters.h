/*
 * Turns vectors, matrices and 2D shapes into readable text for test failure messages. Each PrintTo
 * writes its type's name and hands the components to MathPrinting, where Floats brackets and
 * separates a group and Float writes a single number. Nothing is kept between calls, and the
 * numbers do not depend on the stream's precision setting.
 */
#pragma once

// How a failed comparison shows the math types: "Point2D(1.5, -2)" where
// GoogleTest would print the object's bytes. GoogleTest finds these PrintTo
// overloads by argument-dependent lookup, as they are in namespace Math; every
// test program reads this header before each of its sources
// (cmake/Marrow.cmake, marrow_tests). A float is written in the shortest form
// that reads back as the same float, so two values one bit apart print apart.

#include "Math_Circle2D.h"
#include "Math_Color.h"
#include "Math_Line2D.h"
#include "Math_LineSegment2D.h"
#include "Math_Matrix3x3.h"
#include "Math_Matrix4x4.h"
#include "Math_Plane.h"
#include "Math_Quaternion.h"
#include "Math_Ray2D.h"
#include "Math_Vector2D.h"
#include "Math_Vector3D.h"
#include "Math_Vector4D.h"

#include <charconv>
#include <initializer_list>
#include <ostream>

namespace MathPrinting
{
    inline void Float(std::ostream& out, float value)
    {
        // The shortest form of a float is well under 32 characters, so to_chars cannot run out of
        // room here. It adds no terminating null, which is why the text is written by its length.
        // 0.1f gives 0.1 and the next float above it 0.10000001.
        char text[32];
        const char* end = std::to_chars(text, text + sizeof text, value).ptr;
        out.write(text, end - text);
    }

    inline void Floats(std::ostream& out, std::initializer_list<float> values)
    {
        out << '(';
        // Empty before the first value and a comma after it, so {1.5f, -2.0f} gives (1.5, -2) and
        // an empty list gives ().
        const char* separator = "";
        for (const float value : values)
        {
            out << separator;
            Float(out, value);
            separator = ", ";
        }
        out << ')';
    }
}

namespace Math
{
    inline void PrintTo(const Vector2D& v, std::ostream* out)
    {
        *out << "Vector2D";
        MathPrinting::Floats(*out, {v.x, v.y});
    }

    // The name is what tells a point from a vector with the same numbers.
    inline void PrintTo(const Point2D& p, std::ostream* out)
    {
        *out << "Point2D";
        MathPrinting::Floats(*out, {p.x, p.y});
    }

    inline void PrintTo(const Vector3D& v, std::ostream* out)
    {
        *out << "Vector3D";
        MathPrinting::Floats(*out, {v.x, v.y, v.z});
    }

    inline void PrintTo(const Vector4D& v, std::ostream* out)
    {
        *out << "Vector4D";
        MathPrinting::Floats(*out, {v.x, v.y, v.z, v.w});
    }

    inline void PrintTo(const Color& c, std::ostream* out)
    {
        *out << "Color";
        MathPrinting::Floats(*out, {c.r, c.g, c.b, c.a});
    }

    inline void PrintTo(const Quaternion& q, std::ostream* out)
    {
        *out << "Quaternion";
        // w goes first here, while Vector4D ends with it: w = 1 with the rest 0 prints as
        // Quaternion(1, 0, 0, 0).
        MathPrinting::Floats(*out, {q.w, q.x, q.y, q.z});
    }

    // Row by row.
    inline void PrintTo(const Matrix3x3& m, std::ostream* out)
    {
        *out << "Matrix3x3[";
        // The first digit of a member's name is its row, the second its column.
        MathPrinting::Floats(*out, {m.m00, m.m01, m.m02});
        *out << ", ";
        MathPrinting::Floats(*out, {m.m10, m.m11, m.m12});
        *out << ", ";
        MathPrinting::Floats(*out, {m.m20, m.m21, m.m22});
        *out << ']';
    }

    // Row by row; the matrix keeps its columns.
    inline void PrintTo(const Matrix4x4& m, std::ostream* out)
    {
        *out << "Matrix4x4[";
        for (int row = 0; row < 4; ++row)
        {
            *out << (row == 0 ? "" : ", ");
            // The element at a row and column is m[4 * column + row], so row 1 is read from
            // indices 1, 5, 9 and 13.
            MathPrinting::Floats(*out, {m.m[row], m.m[4 + row], m.m[8 + row], m.m[12 + row]});
        }
        *out << ']';
    }

    inline void PrintTo(const Plane& plane, std::ostream* out)
    {
        *out << "Plane";
        MathPrinting::Floats(*out, {plane.a, plane.b, plane.c, plane.d});
    }

    inline void PrintTo(const Line2D& line, std::ostream* out)
    {
        *out << "Line2D(point ";
        // Both pairs are labelled, as a point and a direction look alike as bare numbers:
        // Line2D(point (0, 2), direction (1, 0)).
        MathPrinting::Floats(*out, {line.point.x, line.point.y});
        *out << ", direction ";
        MathPrinting::Floats(*out, {line.direction.x, line.direction.y});
        *out << ')';
    }

    inline void PrintTo(const LineSegment2D& segment, std::ostream* out)
    {
        *out << "LineSegment2D(";
        // The ends keep their stored order, so a segment and its reverse print differently.
        MathPrinting::Floats(*out, {segment.pointA.x, segment.pointA.y});
        *out << " to ";
        MathPrinting::Floats(*out, {segment.pointB.x, segment.pointB.y});
        *out << ')';
    }

    inline void PrintTo(const Ray2D& ray, std::ostream* out)
    {
        *out << "Ray2D(origin ";
        MathPrinting::Floats(*out, {ray.origin.x, ray.origin.y});
        *out << ", direction ";
        MathPrinting::Floats(*out, {ray.direction.x, ray.direction.y});
        *out << ')';
    }

    inline void PrintTo(const Circle2D& circle, std::ostream* out)
    {
        *out << "Circle2D(centre ";
        MathPrinting::Floats(*out, {circle.center.x, circle.center.y});
        *out << ", radius ";
        // Written by Float, not Floats, so the radius has no brackets: Circle2D(centre (1, 2),
        // radius 3).
        MathPrinting::Float(*out, circle.radius);
        *out << ')';
    }
}
