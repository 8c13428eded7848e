/*
 * Implements the column-stored 4x4 matrices: products, inverses, the usual transform and
 * projection builders, and raw file storage. Both inversion methods take the determinant from
 * GetDeterminant, apply their own limit to it and then share Inverse, which is built on Cofactor
 * and Minor. Code that uses Get and Set can think in rows and columns, while code that indexes m
 * directly must follow the rule 4 * column + row. The builders start from the identity, so
 * elements they don't set keep its values.
 */
#include "Math_Matrix4x4.h"

#include "Math_Constants.h"

#include <cmath>
#include <utility>

namespace Math
{
    namespace
    {
        constexpr double kDegreesToRadiansPrecise = 0.017453292519943295;

        // Determinant of the 3x3 minor that leaves out row skipRow and column skipColumn.
        float Minor(const Matrix4x4& m, int skipRow, int skipColumn)
        {
            // Columns form the outer loop, so e[0] to e[2] are the first kept column. The sum at
            // the end expands along the first kept row, which is e[0], e[3] and e[6].
            float e[9];
            int k = 0;
            for (int c = 0; c < 4; ++c)
            {
                if (c == skipColumn)
                    continue;
                for (int r = 0; r < 4; ++r)
                    if (r != skipRow)
                        e[k++] = m.Get(r, c);
            }
            // e holds the minor by columns.
            return e[0] * (e[4] * e[8] - e[7] * e[5]) - e[3] * (e[1] * e[8] - e[7] * e[2]) +
                   e[6] * (e[1] * e[5] - e[4] * e[2]);
        }

        float Cofactor(const Matrix4x4& m, int row, int column)
        {
            float minor = Minor(m, row, column);
            // Signs alternate like a chessboard: position (0, 1) has an odd sum and is negated,
            // position (1, 1) is not.
            return ((row + column) % 2 == 0) ? minor : -minor;
        }

        // Inverse by adjugate over determinant; det must not be 0.
        Matrix4x4 Inverse(const Matrix4x4& m, float det)
        {
            // Each cofactor of (row, column) is stored at (column, row), because the adjugate is
            // the transposed cofactor matrix. The result is separate from m, so a caller can
            // assign it back over its source.
            Matrix4x4 r;
            for (int row = 0; row < 4; ++row)
                for (int column = 0; column < 4; ++column)
                    r.Set(column, row, Cofactor(m, row, column) / det);
            return r;
        }
    }

    void Matrix4x4::SetIdentity()
    {
        *this = Matrix4x4();
    }

    Matrix4x4 Matrix4x4::operator*(const Matrix4x4& o) const
    {
        Matrix4x4 r;
        for (int row = 0; row < 4; ++row)
            for (int column = 0; column < 4; ++column)
            {
                float sum = 0.0f;
                for (int k = 0; k < 4; ++k)
                    sum += Get(row, k) * o.Get(k, column);
                r.Set(row, column, sum);
            }
        return r;
    }

    Matrix4x4 Matrix4x4::operator*(float factor) const
    {
        Matrix4x4 r;
        for (int i = 0; i < 16; ++i)
            r.m[i] = m[i] * factor;
        return r;
    }

    Matrix4x4& Matrix4x4::operator*=(const Matrix4x4& other)
    {
        *this = *this * other;
        return *this;
    }

    bool Matrix4x4::operator==(const Matrix4x4& other) const
    {
        for (int i = 0; i < 16; ++i)
            if (m[i] != other.m[i])
                return false;
        return true;
    }

    void Matrix4x4::Transpose()
    {
        // Only pairs above the diagonal are visited; running over all columns would swap each pair
        // twice and undo the transpose.
        for (int row = 0; row < 4; ++row)
            for (int column = row + 1; column < 4; ++column)
                std::swap(m[4 * column + row], m[4 * row + column]);
    }

    float Matrix4x4::GetDeterminant() const
    {
        // Laplace expansion along row 0; Cofactor already carries the alternating sign, so the
        // terms are simply added.
        float det = 0.0f;
        for (int column = 0; column < 4; ++column)
            det += Get(0, column) * Cofactor(*this, 0, column);
        return det;
    }

    Vector3D Matrix4x4::TransformPoint(const Vector3D& v) const
    {
        return {m[0] * v.x + m[4] * v.y + m[8] * v.z + m[12],
                m[1] * v.x + m[5] * v.y + m[9] * v.z + m[13],
                m[2] * v.x + m[6] * v.y + m[10] * v.z + m[14]};
    }

    bool Matrix4x4::Invert()
    {
        float det = GetDeterminant();
        // Only an exact 0 is refused here, while GetInverse has a wider limit. A uniform scale of
        // 0.05 has determinant 0.000125: Invert accepts it and GetInverse returns false.
        if (det == 0.0f)
            return false;
        *this = Inverse(*this, det);
        return true;
    }

    bool Matrix4x4::GetInverse(Matrix4x4& out) const
    {
        float det = GetDeterminant();
        if (det > -kSingular && det < kSingular)
            return false;
        out = Inverse(*this, det);
        return true;
    }

    Matrix4x4 Matrix4x4::MakeTranslation(float x, float y, float z)
    {
        Matrix4x4 r;
        r.m[12] = x;
        r.m[13] = y;
        r.m[14] = z;
        return r;
    }

    Matrix4x4 Matrix4x4::MakeScale(float x, float y, float z)
    {
        Matrix4x4 r;
        r.m[0] = x;
        r.m[5] = y;
        r.m[10] = z;
        return r;
    }

    Matrix4x4 Matrix4x4::MakeRotationZ(float degrees)
    {
        float a = degrees * kDegreesToRadians;
        float c = std::cos(a);
        float s = std::sin(a);
        Matrix4x4 r;
        r.m[0] = c;
        r.m[1] = s;
        r.m[4] = -s;
        r.m[5] = c;
        return r;
    }

    Matrix4x4 Matrix4x4::MakePerspective(float fovYDegrees, float aspect, float nearPlane, float farPlane)
    {
        float f = static_cast<float>(1.0 / std::tan(fovYDegrees * 0.5 * kDegreesToRadiansPrecise));
        Matrix4x4 r;
        // The identity's ones must go first: a 1 left in m[15] would be added to the w that m[11]
        // makes from -z.
        for (float& e : r.m)
            e = 0.0f;
        r.m[0] = f / aspect;
        r.m[5] = f;
        // Maps z = -nearPlane to -1 and z = -farPlane to 1 after the divide by w. With planes 1
        // and 3, m[10] is -2 and m[14] is -3: z = -1 gives -1 / 1, and z = -3 gives 3 / 3. The
        // planes must differ and aspect must not be 0.
        r.m[10] = (nearPlane + farPlane) / (nearPlane - farPlane);
        r.m[11] = -1.0f;
        r.m[14] = 2.0f * farPlane * nearPlane / (nearPlane - farPlane);
        return r;
    }

    Matrix4x4 Matrix4x4::MakeOrthographic(float left, float right, float bottom, float top)
    {
        Matrix4x4 r;
        // Left maps to -1 and right to 1: for 0 to 800 the scale is 0.0025 and the offset -1, so x
        // = 800 gives 2 - 1 = 1. Opposite edges must differ, or the divisions are by 0.
        r.m[0] = 2.0f / (right - left);
        r.m[12] = (right + left) / (left - right);
        r.m[5] = 2.0f / (top - bottom);
        r.m[13] = (top + bottom) / (bottom - top);
        r.m[10] = -1.0f;
        r.m[15] = 1.0f;
        return r;
    }
}

#include "Core_File.h"

namespace Math
{
    void WriteMatrix4x4(Core::File& file, const Matrix4x4& m)
    {
        file.Write(m.m, sizeof(m.m));
    }

    // A failed read leaves the matrix as it was.
    void ReadMatrix4x4(Core::File& file, Matrix4x4& m)
    {
        float values[16];
        if (!file.Read(values, sizeof(values)))
            return;
        for (int i = 0; i < 16; ++i)
            m.m[i] = values[i];
    }
}
