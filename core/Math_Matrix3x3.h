#pragma once

// 3x3 matrices for 2D transforms, stored by rows. Affine transforms keep the
// translation in m02 and m12 and (0, 0, 1) in the bottom row. Points and
// vectors are column vectors: p' = M * p.

#include "Math_Vector2D.h"

namespace Core { class File; }

namespace Math
{
    struct Matrix3x3
    {
        float m00 = 1.0f, m01 = 0.0f, m02 = 0.0f;
        float m10 = 0.0f, m11 = 1.0f, m12 = 0.0f;
        float m20 = 0.0f, m21 = 0.0f, m22 = 1.0f;

        constexpr Matrix3x3() = default;

        void SetIdentity();
        Matrix3x3 operator*(const Matrix3x3& other) const;  // this x other
        Matrix3x3 operator*(float factor) const;
        Matrix3x3& operator*=(const Matrix3x3& other);
        bool operator==(const Matrix3x3& other) const;

        // Element by row and column (0 to 2).
        float Get(int row, int column) const;

        static Matrix3x3 MakeTranslation(float tx, float ty);
        static Matrix3x3 MakeTranslationFromVector(const Vector2D& v);
        // Counter-clockwise with y up.
        static Matrix3x3 MakeRotation(float degrees);

        // The nine floats in row order (36 bytes).
        void Save(Core::File& file) const;
        void Load(Core::File& file);
    };

    // (m00 x + m01 y + m02, m10 x + m11 y + m12)
    Point2D TransformPoint(const Matrix3x3& m, const Point2D& p);
    // (m00 x + m01 y + m20, m10 x + m11 y + m21): rotated and scaled, not moved.
    Vector2D TransformVector(const Matrix3x3& m, const Vector2D& v);
    // out = inverse of m; out is left untouched when |det| < 0.0005.
    // Returns whether out was written.
    bool Invert(const Matrix3x3& m, Matrix3x3& out);
    float Determinant(const Matrix3x3& m);
}
