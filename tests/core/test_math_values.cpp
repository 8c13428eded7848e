/*
 * Fixes the behaviour of the vector, point, colour and matrix values that callers can depend on:
 * defaults, arithmetic, the limits of normalizing, distances to lines and the stream layout. The
 * stream tests put values into a memory file, compare its raw floats, then read the values back in
 * the order they were written. The data holds bare floats without tags or sizes, so reader and
 * writer must agree on order and layout. A read that finds too few bytes must leave its target as
 * it was.
 */
#include "Core_File.h"
#include "Math_Circle2D.h"
#include "Math_Color.h"
#include "Math_Line2D.h"
#include "Math_LineSegment2D.h"
#include "Math_Matrix3x3.h"
#include "Math_Matrix4x4.h"
#include "Math_Vector2D.h"
#include "Math_Vector3D.h"
#include "Math_Vector4D.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

using namespace Math;

namespace
{
    // Views the whole buffer as floats; leftover bytes that do not fill a float are dropped. The
    // copy avoids reading the bytes through a float pointer, which would need suitable alignment.
    std::vector<float> FloatsOf(const Core::MemoryFile& file)
    {
        std::vector<float> values(file.GetSize() / sizeof(float));
        std::memcpy(values.data(), file.GetData(), values.size() * sizeof(float));
        return values;
    }
}

TEST(MathVectors, DefaultsAndArithmetic)
{
    EXPECT_EQ(Vector2D(), Vector2D(0, 0));
    EXPECT_EQ(Vector3D(), Vector3D(0, 0, 0));
    // The default w is 1, so a default Vector4D is not the zero vector; SetZero clears w as well.
    EXPECT_EQ(Vector4D(), Vector4D(0, 0, 0, 1));
    Vector4D zero;
    zero.SetZero();
    EXPECT_EQ(zero, Vector4D(0, 0, 0, 0));

    Vector2D v(1, 2);
    EXPECT_EQ(-v, Vector2D(-1, -2));
    EXPECT_EQ(v + Vector2D(3, 4), Vector2D(4, 6));
    EXPECT_EQ(2.0f * v, v * 2.0f);
    EXPECT_EQ(v / 2.0f, Vector2D(0.5f, 1));
    v.ScaleComponents(3, -1);
    EXPECT_EQ(v, Vector2D(3, -2));
    // A difference of 0.0001 already makes vectors unequal.
    EXPECT_NE(v, Vector2D(3, -2.0001f));

    Point2D p(5, 5);
    Vector2D between = p - Point2D(2, 1);  // point minus point is a vector
    EXPECT_EQ(between, Vector2D(3, 4));
    EXPECT_FLOAT_EQ(between.GetLength(), 5.0f);
    Point2D moved = p + Vector2D(1, 1);
    EXPECT_EQ(moved, Point2D(6, 6));
    EXPECT_FLOAT_EQ(Dot(Vector2D(1, 2), Vector2D(3, 4)), 11.0f);
    EXPECT_EQ(Cross(Vector3D(1, 0, 0), Vector3D(0, 1, 0)), Vector3D(0, 0, 1));
}

TEST(MathVectors, NormalizeRules)
{
    // The member and the free function differ on short vectors: the member leaves 0.0003 alone,
    // the free one scales it to length 1.
    Vector2D tiny(0.0003f, 0);
    tiny.Normalize();  // below the tolerance: unchanged
    EXPECT_EQ(tiny, Vector2D(0.0003f, 0));
    Normalize(tiny);  // only an exact zero is left alone
    EXPECT_EQ(tiny, Vector2D(1, 0));

    Vector2D zero;
    Normalize(zero);
    EXPECT_EQ(zero, Vector2D(0, 0));
    EXPECT_EQ(Normalized(Vector2D()), Vector2D(0, 0));
    EXPECT_EQ(Normalized(Vector2D(0, -3)), Vector2D(0, -1));

    Vector3D v(0, 0, 0);
    v.Normalize();
    EXPECT_EQ(v, Vector3D(0, 0, 0));
    v = {0, 3, 4};
    v.Normalize();
    EXPECT_FLOAT_EQ(v.GetLength(), 1.0f);

    // The arguments are value, centre and allowed distance, and both limits belong to the range.
    // 1.5, 1 and 0.5 are exact in binary, so rounding does not blur the limit.
    EXPECT_TRUE(IsInRange(1.5f, 1.0f, 0.5f));
    EXPECT_TRUE(IsInRange(0.5f, 1.0f, 0.5f));
    EXPECT_FALSE(IsInRange(1.51f, 1.0f, 0.5f));
}

TEST(MathPoints, ClassifyToCircleAndDistanceToLine)
{
    // 0 is on the rim, 3 inside and 2 outside. The point (3, 4) has the squared distance 9 + 16 =
    // 25, exactly the squared radius.
    Circle2D circle(Point2D(0, 0), 5);
    EXPECT_EQ(Point2D(3, 4).ClassifyToCircle(circle), 0);  // exactly on it
    EXPECT_EQ(Point2D(1, 1).ClassifyToCircle(circle), 3);
    EXPECT_EQ(Point2D(6, 0).ClassifyToCircle(circle), 2);

    Point2D foot;
    // The direction has length 2, yet the result is the true distance 4: it must not scale with
    // the direction.
    EXPECT_FLOAT_EQ(Point2D(3, 4).GetDistanceToLine(Point2D(0, 0), Vector2D(2, 0), foot), 4.0f);
    EXPECT_EQ(foot, Point2D(3, 0));

    Line2D line(Point2D(0, 1), Vector2D(0, 5));
    EXPECT_FLOAT_EQ(Point2D(3, 4).GetDistanceToLine2D(line, foot), 3.0f);
    EXPECT_EQ(foot, Point2D(0, 4));

    // Without a direction there is no foot to compute, so the caller's foot serves as input: from
    // (3, 4) to (3, 0) is 4, while the distance to the line's own origin would be 5.
    Line2D degenerate(Point2D(0, 0), Vector2D(0, 0));
    foot = Point2D(3, 0);  // kept as the caller set it
    EXPECT_FLOAT_EQ(Point2D(3, 4).GetDistanceToLine2D(degenerate, foot), 4.0f);
    EXPECT_EQ(foot, Point2D(3, 0));
}

TEST(MathStreams, ValuesAreWrittenFieldByFieldAsFloats)
{
    Core::MemoryFile file;
    WriteVector2D(file, Vector2D(1, 2));
    Point2D(3, 4).Save(file);
    WriteColor(file, Color(0.25f, 0.5f, 0.75f, 1));
    // The distinct offsets 7, 8 and 9 show where the translation lands in the stream; an identity
    // matrix would look the same by rows and by columns.
    Matrix4x4 translation = Matrix4x4::MakeTranslation(7, 8, 9);
    WriteMatrix4x4(file, translation);
    Matrix3x3 m3 = Matrix3x3::MakeTranslation(5, 6);
    m3.Save(file);
    LineSegment2D(Point2D(1, 1), Point2D(2, 2)).Save(file);
    Circle2D(Point2D(4, 5), 6).Save(file);

    std::vector<float> expected = {1, 2, 3, 4, 0.25f, 0.5f, 0.75f, 1,
                                   1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 7, 8, 9, 1,  // by columns
                                   1, 0, 5, 0, 1, 6, 0, 0, 1,                        // by rows
                                   1, 1, 2, 2, 4, 5, 6};
    // Comparing vectors also compares their lengths, so padding or an extra field would fail here:
    // 8 + 16 + 9 + 7 = 40 floats.
    EXPECT_EQ(FloatsOf(file), expected);

    Vector2D v;
    Point2D p;
    Color color;
    Matrix4x4 m4;
    Matrix3x3 r3;
    LineSegment2D segment;
    Circle2D circle;
    // Reading starts at the first float without a rewind after the writes, and must follow the
    // order of the writes.
    ReadVector2D(file, v);
    p.Load(file);
    ReadColor(file, color);
    ReadMatrix4x4(file, m4);
    r3.Load(file);
    segment.Load(file);
    circle.Load(file);
    EXPECT_EQ(v, Vector2D(1, 2));
    EXPECT_EQ(p, Point2D(3, 4));
    EXPECT_EQ(color, Color(0.25f, 0.5f, 0.75f, 1));
    EXPECT_EQ(m4, translation);
    EXPECT_EQ(r3, m3);
    EXPECT_EQ(segment.pointB, Point2D(2, 2));
    EXPECT_EQ(circle.radius, 6.0f);
}

TEST(MathStreams, ShortReadLeavesTheValue)
{
    // Twelve bytes: one float short of a colour and far short of a matrix. The value 9 occurs in
    // none of the targets, so a partial read would show.
    const float bytes[3] = {9, 9, 9};
    Core::MemoryFile file(bytes, sizeof(bytes));
    Color color(1, 2, 3, 4);
    ReadColor(file, color);
    EXPECT_EQ(color, Color(1, 2, 3, 4));

    Core::MemoryFile shortMatrix(bytes, sizeof(bytes));
    // A scale of 2 differs from the identity, so a reset on failure would be noticed as well.
    Matrix4x4 m = Matrix4x4::MakeScale(2, 2, 2);
    ReadMatrix4x4(shortMatrix, m);
    EXPECT_EQ(m, Matrix4x4::MakeScale(2, 2, 2));

    // Only x would fit in these four bytes; it must not be stored without y.
    Core::MemoryFile shortVector(bytes, 4);
    Vector2D v(5, 6);
    ReadVector2D(shortVector, v);
    EXPECT_EQ(v, Vector2D(5, 6));
}
