/*
 * Builds, combines, applies, inverts and stores 3x3 matrices for 2D transforms. The Make functions
 * start from the identity that the default constructor gives and set only the elements they need.
 * Products are computed into a fresh matrix before they are returned or assigned, and Invert
 * checks the determinant before it divides by it. Comparison, Get, Save and Load go through the
 * kElements table, so its row order is both the indexing rule and the file layout.
 */
#include "Math_Matrix3x3.h"

#include "Math_Constants.h"

#include <cmath>

namespace Math
{
    namespace
    {

        // The nine elements in storage (row) order.
        constexpr float Matrix3x3::*kElements[9] = {&Matrix3x3::m00, &Matrix3x3::m01, &Matrix3x3::m02,
                                                    &Matrix3x3::m10, &Matrix3x3::m11, &Matrix3x3::m12,
                                                    &Matrix3x3::m20, &Matrix3x3::m21, &Matrix3x3::m22};
    }

    void Matrix3x3::SetIdentity()
    {
        *this = Matrix3x3();
    }

    float Matrix3x3::Get(int row, int column) const
    {
        // Row and column must each be 0 to 2. Row 1, column 2 gives index 3 * 1 + 2 = 5, which is
        // m12.
        return this->*kElements[3 * row + column];
    }

    Matrix3x3 Matrix3x3::operator*(const Matrix3x3& o) const
    {
        Matrix3x3 r;
        r.m00 = m00 * o.m00 + m01 * o.m10 + m02 * o.m20;
        r.m01 = m00 * o.m01 + m01 * o.m11 + m02 * o.m21;
        r.m02 = m00 * o.m02 + m01 * o.m12 + m02 * o.m22;
        r.m10 = m10 * o.m00 + m11 * o.m10 + m12 * o.m20;
        r.m11 = m10 * o.m01 + m11 * o.m11 + m12 * o.m21;
        r.m12 = m10 * o.m02 + m11 * o.m12 + m12 * o.m22;
        r.m20 = m20 * o.m00 + m21 * o.m10 + m22 * o.m20;
        r.m21 = m20 * o.m01 + m21 * o.m11 + m22 * o.m21;
        r.m22 = m20 * o.m02 + m21 * o.m12 + m22 * o.m22;
        return r;
    }

    Matrix3x3 Matrix3x3::operator*(float f) const
    {
        Matrix3x3 r;
        r.m00 = m00 * f; r.m01 = m01 * f; r.m02 = m02 * f;
        r.m10 = m10 * f; r.m11 = m11 * f; r.m12 = m12 * f;
        r.m20 = m20 * f; r.m21 = m21 * f; r.m22 = m22 * f;
        return r;
    }

    // The product is complete before it is assigned, so a matrix can be multiplied by itself. The
    // argument is the right-hand factor: on a column vector it acts first and the old value
    // second.
    Matrix3x3& Matrix3x3::operator*=(const Matrix3x3& other)
    {
        *this = *this * other;
        return *this;
    }

    bool Matrix3x3::operator==(const Matrix3x3& o) const
    {
        // Exact comparison without a tolerance: matrices that differ only by rounding are unequal,
        // and a NaN element makes a matrix unequal even to itself.
        for (int i = 0; i < 9; ++i)
            if (this->*kElements[i] != o.*kElements[i])
                return false;
        return true;
    }

    Matrix3x3 Matrix3x3::MakeTranslation(float tx, float ty)
    {
        Matrix3x3 r;
        r.m02 = tx;
        r.m12 = ty;
        return r;
    }

    Matrix3x3 Matrix3x3::MakeTranslationFromVector(const Vector2D& v)
    {
        return MakeTranslation(v.x, v.y);
    }

    Matrix3x3 Matrix3x3::MakeRotation(float degrees)
    {
        float a = degrees * kDegreesToRadians;
        float c = std::cos(a);
        float s = std::sin(a);
        Matrix3x3 r;
        r.m00 = c;
        r.m01 = -s;
        r.m10 = s;
        r.m11 = c;
        return r;
    }

    Point2D TransformPoint(const Matrix3x3& m, const Point2D& p)
    {
        return {m.m00 * p.x + m.m01 * p.y + m.m02, m.m10 * p.x + m.m11 * p.y + m.m12};
    }

    Vector2D TransformVector(const Matrix3x3& m, const Vector2D& v)
    {
        return {m.m00 * v.x + m.m01 * v.y + m.m20, m.m10 * v.x + m.m11 * v.y + m.m21};
    }

    float Determinant(const Matrix3x3& m)
    {
        return m.m00 * (m.m11 * m.m22 - m.m12 * m.m21) - m.m01 * (m.m10 * m.m22 - m.m12 * m.m20) +
               m.m02 * (m.m10 * m.m21 - m.m11 * m.m20);
    }

    bool Invert(const Matrix3x3& m, Matrix3x3& out)
    {
        float det = Determinant(m);
        // The limit is on the determinant, not on single elements: scaling both axes by 0.02 gives
        // 0.0004, which is refused.
        if (det > -kSingular && det < kSingular)
            return false;
        // The transposed cofactors are gathered in a local matrix, so out may be the same object
        // as m.
        Matrix3x3 adjugate;
        adjugate.m00 = m.m11 * m.m22 - m.m12 * m.m21;
        adjugate.m01 = m.m02 * m.m21 - m.m01 * m.m22;
        adjugate.m02 = m.m01 * m.m12 - m.m02 * m.m11;
        adjugate.m10 = m.m12 * m.m20 - m.m10 * m.m22;
        adjugate.m11 = m.m00 * m.m22 - m.m02 * m.m20;
        adjugate.m12 = m.m02 * m.m10 - m.m00 * m.m12;
        adjugate.m20 = m.m10 * m.m21 - m.m11 * m.m20;
        adjugate.m21 = m.m01 * m.m20 - m.m00 * m.m21;
        adjugate.m22 = m.m00 * m.m11 - m.m01 * m.m10;
        out = adjugate * (1.0f / det);
        return true;
    }
}

#include "Core_File.h"

namespace Math
{
    void Matrix3x3::Save(Core::File& file) const
    {
        for (int i = 0; i < 9; ++i)
            file.WriteValue(this->*kElements[i]);
    }

    // A failed read leaves the matrix as it was.
    void Matrix3x3::Load(Core::File& file)
    {
        // One read takes all nine floats in the order Save writes them singly; reordering
        // kElements would change how stored files are understood.
        float values[9];
        if (!file.Read(values, sizeof(values)))
            return;
        for (int i = 0; i < 9; ++i)
            this->*kElements[i] = values[i];
    }
}
