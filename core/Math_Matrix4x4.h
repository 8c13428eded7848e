#pragma once

// 4x4 matrices for the renderer, stored by columns as OpenGL takes them:
// element 4c + r is row r, column c; the translation is in elements 12 to 14.
// They act on column vectors; a child's world matrix is parent world x local.

#include "Math_Vector3D.h"

namespace Core { class File; }

namespace Math
{
    struct Matrix4x4
    {
        float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

        constexpr Matrix4x4() = default;

        float& operator[](int index) { return m[index]; }
        float operator[](int index) const { return m[index]; }
        float Get(int row, int column) const { return m[4 * column + row]; }
        void Set(int row, int column, float value) { m[4 * column + row] = value; }
        const float* Data() const { return m; }
        float* Data() { return m; }

        void SetIdentity();
        Matrix4x4 operator*(const Matrix4x4& other) const;  // this x other
        Matrix4x4 operator*(float factor) const;
        Matrix4x4& operator*=(const Matrix4x4& other);
        bool operator==(const Matrix4x4& other) const;
        bool operator!=(const Matrix4x4& other) const { return !(*this == other); }

        void Transpose();
        float GetDeterminant() const;

        // (x, y, z, 1) through the matrix; the w row is ignored.
        Vector3D TransformPoint(const Vector3D& v) const;

        // In place; a determinant of exactly 0 leaves the matrix unchanged.
        // Returns whether it was inverted.
        bool Invert();
        // out = the inverse when |det| >= 0.0005; otherwise out is untouched.
        bool GetInverse(Matrix4x4& out) const;

        static Matrix4x4 MakeIdentity() { return {}; }
        static Matrix4x4 MakeTranslation(float x, float y, float z);
        static Matrix4x4 MakeScale(float x, float y, float z);
        static Matrix4x4 MakeRotationZ(float degrees);
        static Matrix4x4 MakePerspective(float fovYDegrees, float aspect, float nearPlane, float farPlane);
        // Near -1, far 1.
        static Matrix4x4 MakeOrthographic(float left, float right, float bottom, float top);
    };

    // The 16 floats in column order (64 bytes).
    void WriteMatrix4x4(Core::File& file, const Matrix4x4& m);
    void ReadMatrix4x4(Core::File& file, Matrix4x4& m);
}
