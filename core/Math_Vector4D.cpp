/*
 * Multiplies 4D column vectors by matrices whose 16 elements are indexed column by column, so
 * m[12] to m[14] are added in proportion to w.
 */
#include "Math_Vector4D.h"

#include "Math_Matrix4x4.h"

namespace Math
{
    void Vector4D::Set(float xValue, float yValue, float zValue, float wValue)
    {
        x = xValue;
        y = yValue;
        z = zValue;
        w = wValue;
    }

    void Vector4D::Transform(const Matrix4x4& m)
    {
        *this = m * *this;
    }

    Vector4D operator*(const Matrix4x4& m, const Vector4D& v)
    {
        // A separate result keeps v whole until all four rows are computed.
        Vector4D out;
        out.x = m[0] * v.x + m[4] * v.y + m[8] * v.z + m[12] * v.w;
        out.y = m[1] * v.x + m[5] * v.y + m[9] * v.z + m[13] * v.w;
        out.z = m[2] * v.x + m[6] * v.y + m[10] * v.z + m[14] * v.w;
        out.w = m[3] * v.x + m[7] * v.y + m[11] * v.z + m[15] * v.w;
        return out;
    }
}
