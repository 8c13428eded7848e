/*
 * Does 3D vector arithmetic component by component, with length, normalising and the two products.
 * The compound operators change the vector in place and return it, so calls can be chained.
 */
#include "Math_Vector3D.h"

#include <cmath>

namespace Math
{
    Vector3D& Vector3D::operator+=(const Vector3D& o)
    {
        x += o.x;
        y += o.y;
        z += o.z;
        return *this;
    }

    Vector3D& Vector3D::operator-=(const Vector3D& o)
    {
        x -= o.x;
        y -= o.y;
        z -= o.z;
        return *this;
    }

    Vector3D& Vector3D::operator*=(float factor)
    {
        x *= factor;
        y *= factor;
        z *= factor;
        return *this;
    }

    float Vector3D::GetLength() const
    {
        return std::sqrt(x * x + y * y + z * z);
    }

    void Vector3D::Normalize()
    {
        float length = GetLength();
        if (length == 0.0f)
            return;
        x /= length;
        y /= length;
        z /= length;
    }

    float Dot(const Vector3D& a, const Vector3D& b)
    {
        return a.x * b.x + a.y * b.y + a.z * b.z;
    }

    Vector3D Cross(const Vector3D& a, const Vector3D& b)
    {
        // Swapping a and b flips the sign of the result; parallel vectors give (0, 0, 0).
        return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    }
}
