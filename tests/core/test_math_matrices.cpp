/*
 * Pins down the conventions of the matrix and quaternion code: angles in degrees, column vectors,
 * and products whose right operand acts first. Results that pass through sines, cosines or
 * inverses are compared within a tolerance, while copied or small whole values are compared
 * exactly. The inversion tests also fix what happens on failure, when the destination must keep
 * its old contents. Changing the storage order or a sign would break several of these tests
 * together.
 */
#include "Math_Matrix3x3.h"
#include "Math_Matrix4x4.h"
#include "Math_Quaternion.h"
#include "Math_Vector4D.h"

#include <gtest/gtest.h>

using namespace Math;

namespace
{
    // Sine and cosine of 90 or 180 degrees do not come out as exact 0 in floats, so rotated values
    // need this slack.
    constexpr float kMatrixTolerance = 1e-5f;

    void ExpectNear(const Vector3D& actual, const Vector3D& expected)
    {
        EXPECT_NEAR(actual.x, expected.x, kMatrixTolerance);
        EXPECT_NEAR(actual.y, expected.y, kMatrixTolerance);
        EXPECT_NEAR(actual.z, expected.z, kMatrixTolerance);
    }

    void ExpectNear(const Vector2D& actual, const Vector2D& expected)
    {
        EXPECT_NEAR(actual.x, expected.x, kMatrixTolerance);
        EXPECT_NEAR(actual.y, expected.y, kMatrixTolerance);
    }

    void ExpectNear(const Matrix4x4& actual, const Matrix4x4& expected, float tolerance = kMatrixTolerance)
    {
        for (int i = 0; i < 16; ++i)
            EXPECT_NEAR(actual[i], expected[i], tolerance) << "element " << i;
    }

    // Sets just the diagonal and relies on the default matrix having zeros elsewhere, which makes
    // the determinant simply a * b * c.
    Matrix3x3 Diagonal3(float a, float b, float c)
    {
        Matrix3x3 m;
        m.m00 = a;
        m.m11 = b;
        m.m22 = c;
        return m;
    }
}

TEST(Matrix3x3, RotationIsCounterClockwiseInDegreesWithYUp)
{
    ExpectNear(TransformPoint(Matrix3x3::MakeRotation(90), Point2D(1, 0)), Point2D(0, 1));
    ExpectNear(TransformPoint(Matrix3x3::MakeRotation(180), Point2D(1, 0)), Point2D(-1, 0));
    Matrix3x3 r = Matrix3x3::MakeRotation(30);
    // The two off-diagonal terms are -sin and sin of the angle; equal signs would make this
    // something other than a rotation.
    EXPECT_FLOAT_EQ(r.m01, -r.m10);
    EXPECT_EQ(r.m22, 1.0f);
}

TEST(Matrix3x3, ProductAppliesTheRightOperandFirst)
{
    // Rotate about the point (2, 0): move it to the origin, rotate, move back.
    Matrix3x3 about = Matrix3x3::MakeTranslation(2, 0) * Matrix3x3::MakeRotation(90) *
                      Matrix3x3::MakeTranslationFromVector(Vector2D(-2, 0));
    // Step by step: (3,0) moves to (1,0), turns to (0,1), and moves back to (2,1).
    ExpectNear(TransformPoint(about, Point2D(3, 0)), Point2D(2, 1));
    EXPECT_EQ(about.Get(0, 2), about.m02);

    // Vectors use the bottom row in place of the translation: not moved.
    ExpectNear(TransformVector(about, Vector2D(1, 0)), Vector2D(0, 1));
    Matrix3x3 oddBottom;
    oddBottom.m20 = 5;
    oddBottom.m21 = 7;
    // The bottom row is added to the result: x = 1 + 5 and y = 1 + 7. For matrices with a bottom
    // row of 0, 0, 1 this adds nothing.
    EXPECT_EQ(TransformVector(oddBottom, Vector2D(1, 1)), Vector2D(6, 8));
    // Scaling by a number multiplies all nine elements, the bottom right one included, so it
    // matches a product with diag(2, 2, 2).
    EXPECT_EQ(Matrix3x3::MakeTranslation(1, 2) * 2.0f, Diagonal3(2, 2, 2) * Matrix3x3::MakeTranslation(1, 2));
}

TEST(Matrix3x3, InvertLeavesTheOutputAloneNearSingular)
{
    Matrix3x3 m = Matrix3x3::MakeTranslation(3, -4) * Matrix3x3::MakeRotation(25);
    Matrix3x3 inverse;
    // The product below has no meaning without an inverse, so a failure ends the test here.
    ASSERT_TRUE(Invert(m, inverse));
    Matrix3x3 product = m * inverse;
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            EXPECT_NEAR(product.Get(r, c), r == c ? 1.0f : 0.0f, kMatrixTolerance);

    const Matrix3x3 marker = Matrix3x3::MakeTranslation(9, 9);
    struct Case
    {
        float determinant;
        bool inverted;
    };
    // The first diagonal entry is the determinant itself. The values bracket the limit from both
    // sides, and -0.0004 shows that it applies to the absolute value.
    for (Case c : {Case{0.0004f, false}, Case{-0.0004f, false}, Case{0.0f, false}, Case{0.0006f, true}})
    {
        Matrix3x3 out = marker;
        EXPECT_EQ(Invert(Diagonal3(c.determinant, 1, 1), out), c.inverted) << c.determinant;
        if (!c.inverted)
            EXPECT_EQ(out, marker);
        else
            EXPECT_FLOAT_EQ(out.m00, 1.0f / c.determinant);
    }
}

TEST(Matrix4x4, StoredByColumnsActingOnColumnVectors)
{
    Matrix4x4 t = Matrix4x4::MakeTranslation(1, 2, 3);
    // The index is column * 4 + row, so the translation in column 3 occupies elements 12 to 14.
    EXPECT_EQ(t[12], 1.0f);
    EXPECT_EQ(t[13], 2.0f);
    EXPECT_EQ(t[14], 3.0f);
    EXPECT_EQ(t.Get(0, 3), 1.0f);  // row 0, column 3
    ExpectNear(t.TransformPoint(Vector3D(1, 1, 1)), Vector3D(2, 3, 4));

    Matrix4x4 r = Matrix4x4::MakeRotationZ(90);
    EXPECT_NEAR(r[1], 1.0f, kMatrixTolerance);   // sin a
    EXPECT_NEAR(r[4], -1.0f, kMatrixTolerance);  // -sin a
    ExpectNear(r.TransformPoint(Vector3D(1, 0, 0)), Vector3D(0, 1, 0));

    // A child's world matrix is its parent's world matrix times its local one.
    Matrix4x4 parentWorld = Matrix4x4::MakeTranslation(10, 0, 0);
    // The scale acts first: (1,0,0) becomes (2,0,0), then the turn gives (0,2,0), and the parent
    // moves it to (10,2,0).
    Matrix4x4 childLocal = Matrix4x4::MakeRotationZ(90) * Matrix4x4::MakeScale(2, 2, 2);
    Matrix4x4 childWorld = parentWorld * childLocal;
    ExpectNear(childWorld.TransformPoint(Vector3D(1, 0, 0)), Vector3D(10, 2, 0));
    ExpectNear(childWorld.TransformPoint(Vector3D(1, 0, 0)),
               parentWorld.TransformPoint(childLocal.TransformPoint(Vector3D(1, 0, 0))));

    Vector4D v(1, 0, 0, 0);  // a direction: not moved
    Vector4D moved = t * v;
    EXPECT_EQ(moved, Vector4D(1, 0, 0, 0));
    // With w = 1 the translation applies in full: (1 + 1, 0 + 2, 0 + 3, 1). Transform overwrites
    // the vector, unlike the product above.
    v.Set(1, 0, 0, 1);
    v.Transform(t);
    EXPECT_EQ(v, Vector4D(2, 2, 3, 1));
}

TEST(Matrix4x4, TransposeDeterminantAndScaling)
{
    Matrix4x4 m = Matrix4x4::MakeTranslation(1, 2, 3);
    // Transposing works in place and moves the translation from elements 12 to 14 into 3, 7 and
    // 11, the bottom row.
    m.Transpose();
    EXPECT_EQ(m[3], 1.0f);
    EXPECT_EQ(m[7], 2.0f);
    EXPECT_EQ(m[11], 3.0f);
    EXPECT_FLOAT_EQ(Matrix4x4::MakeScale(2, 3, 4).GetDeterminant(), 24.0f);
    // Rotations and translations each have determinant 1, and determinants multiply, so the
    // product keeps 1 whatever the angle or offset.
    EXPECT_FLOAT_EQ((Matrix4x4::MakeRotationZ(33) * Matrix4x4::MakeTranslation(5, 6, 7)).GetDeterminant(), 1.0f);
    EXPECT_EQ((Matrix4x4() * 3.0f)[5], 3.0f);
}

TEST(Matrix4x4, InverseRules)
{
    Matrix4x4 m = Matrix4x4::MakeTranslation(4, -2, 7) * Matrix4x4::MakeRotationZ(40) * Matrix4x4::MakeScale(2, 3, 4);
    Matrix4x4 inverse;
    ASSERT_TRUE(m.GetInverse(inverse));
    ExpectNear(m * inverse, Matrix4x4());
    // Works on a copy so that both ways of inverting can be compared on the same input.
    Matrix4x4 inPlace = m;
    ASSERT_TRUE(inPlace.Invert());
    ExpectNear(inPlace, inverse);

    // Invert only refuses an exact zero; GetInverse refuses |det| < 0.0005.
    Matrix4x4 small = Matrix4x4::MakeScale(0.0004f, 1, 1);
    const Matrix4x4 marker = Matrix4x4::MakeTranslation(9, 9, 9);
    Matrix4x4 out = marker;
    // GetInverse has to be tried first, because the Invert call below replaces the matrix with its
    // inverse.
    EXPECT_FALSE(small.GetInverse(out));
    EXPECT_EQ(out, marker);
    ASSERT_TRUE(small.Invert());
    EXPECT_FLOAT_EQ(small[0], 1.0f / 0.0004f);

    Matrix4x4 singular = Matrix4x4::MakeScale(0, 1, 1);
    EXPECT_FALSE(singular.Invert());
    // A refused in-place inversion must leave the matrix as it was, not half overwritten.
    EXPECT_EQ(singular, Matrix4x4::MakeScale(0, 1, 1));
}

TEST(Matrix4x4, Projections)
{
    // With near 1 and far 101: element 5 is 1 / tan 45 = 1, element 0 is that over the aspect,
    // 0.5, element 10 is -(101 + 1) / 100, and element 14 is -2 * 101 * 1 / 100.
    Matrix4x4 p = Matrix4x4::MakePerspective(90, 2, 1, 101);
    EXPECT_NEAR(p[0], 0.5f, kMatrixTolerance);
    EXPECT_NEAR(p[5], 1.0f, kMatrixTolerance);
    EXPECT_FLOAT_EQ(p[10], -102.0f / 100.0f);
    EXPECT_FLOAT_EQ(p[14], -202.0f / 100.0f);
    // The -1 here and the 0 in element 15 make the resulting w equal to -z, which gives the
    // perspective divide.
    EXPECT_EQ(p[11], -1.0f);
    EXPECT_EQ(p[15], 0.0f);

    // The arguments are left, right, bottom, top, so the 800 by 600 area maps to -1..1 with y
    // pointing up. Depth is just negated, and w stays 1.
    Matrix4x4 o = Matrix4x4::MakeOrthographic(0, 800, 0, 600);
    ExpectNear(o.TransformPoint(Vector3D(0, 0, 0)), Vector3D(-1, -1, 0));
    ExpectNear(o.TransformPoint(Vector3D(800, 600, 0)), Vector3D(1, 1, 0));
    EXPECT_EQ(o[10], -1.0f);
    EXPECT_EQ(o[15], 1.0f);
}

TEST(Quaternion, ProductAxisAngleAndMatrix)
{
    // Components are given as w, x, y, z. Order matters in the product: i * j gives +k.
    Quaternion i(0, 1, 0, 0), j(0, 0, 1, 0);
    Quaternion k = i * j;
    EXPECT_EQ(k.w, 0.0f);
    EXPECT_EQ(k.z, 1.0f);
    // Both operands are the same object here, so the product must not read components it has
    // already overwritten.
    i *= i;
    EXPECT_EQ(i.w, -1.0f);

    // The axis is normalized first, so its length of 5 has no effect. Half the angle is used: w =
    // cos 90 = 0 and z = sin 90 = 1.
    Quaternion q = Quaternion::MakeFromAxisAngle(Vector3D(0, 0, 5), 180);
    EXPECT_NEAR(q.w, 0.0f, kMatrixTolerance);
    EXPECT_NEAR(q.z, 1.0f, kMatrixTolerance);

    Quaternion scaled(2, 0, 0, 0);
    scaled.Normalize();
    EXPECT_EQ(scaled.w, 1.0f);
    // A zero quaternion has no length to divide by and stays zero instead of turning into NaN.
    Quaternion zero(0, 0, 0, 0);
    zero.Normalize();
    EXPECT_EQ(zero.w, 0.0f);

    Quaternion r = Quaternion::MakeFromAxisAngle(Vector3D(0, 0, 1), 90);
    Matrix4x4 m = r.ToMatrix4x4();
    // Elements 0 to 2: 1 - 2(y² + z²), 2(xy - wz), 2(xz + wy).
    EXPECT_NEAR(m[0], 0.0f, kMatrixTolerance);
    // Here w = z = 0.7071, so 2(xy - wz) = -1. The signs of elements 1 and 4 are the reverse of
    // those from MakeRotationZ(90), which matters to code that mixes the two.
    EXPECT_NEAR(m[1], -1.0f, kMatrixTolerance);
    EXPECT_NEAR(m[4], 1.0f, kMatrixTolerance);
    EXPECT_EQ(m[15], 1.0f);
    EXPECT_EQ(m[12], 0.0f);
}
