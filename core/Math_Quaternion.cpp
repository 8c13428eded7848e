/*
 * Composes rotations as quaternions, builds them from an axis and an angle in degrees, and turns
 * them into 4x4 matrices. SetFromAxisAngle leaves a normalised value, but products aren't
 * normalised again, so rounding can build up over a long chain until Normalize is called.
 */
#include "Math_Quaternion.h"

#include <cmath>

namespace Math
{
    namespace
    {
        constexpr float kHalfDegreesToRadians = 0.008726646f;
    }

    Quaternion& Quaternion::operator*=(const Quaternion& o)
    {
        // Every component needs all four old values of both factors, so the result is collected
        // apart; this also lets a quaternion be multiplied by itself.
        Quaternion r;
        r.w = w * o.w - x * o.x - y * o.y - z * o.z;
        r.x = w * o.x + x * o.w + y * o.z - z * o.y;
        r.y = w * o.y + y * o.w + z * o.x - x * o.z;
        r.z = w * o.z + z * o.w + x * o.y - y * o.x;
        *this = r;
        return *this;
    }

    Quaternion Quaternion::operator*(const Quaternion& other) const
    {
        Quaternion r = *this;
        r *= other;
        return r;
    }

    void Quaternion::Normalize()
    {
        float length = std::sqrt(w * w + x * x + y * y + z * z);
        if (length == 0.0f)
            return;
        w /= length;
        x /= length;
        y /= length;
        z /= length;
    }

    void Quaternion::SetFromAxisAngle(const Vector3D& axis, float degrees)
    {
        Vector3D unit = axis;
        unit.Normalize();
        // A quaternion holds half the angle: 90 degrees about z gives w and z of about 0.7071, the
        // cosine and sine of 45 degrees.
        float half = degrees * kHalfDegreesToRadians;
        float s = std::sin(half);
        w = std::cos(half);
        x = s * unit.x;
        y = s * unit.y;
        z = s * unit.z;
        Normalize();
    }

    Quaternion Quaternion::MakeFromAxisAngle(const Vector3D& axis, float degrees)
    {
        Quaternion q;
        q.SetFromAxisAngle(axis, degrees);
        return q;
    }

    Matrix4x4 Quaternion::ToMatrix4x4() const
    {
        // These formulas assume unit length; another length would bring in scaling or distortion.
        // The last row and column stay those of the identity, so there is no translation.
        Matrix4x4 r;
        r[0] = 1.0f - 2.0f * (y * y + z * z);
        r[1] = 2.0f * (x * y - w * z);
        r[2] = 2.0f * (x * z + w * y);
        r[3] = 0.0f;
        r[4] = 2.0f * (x * y + w * z);
        r[5] = 1.0f - 2.0f * (x * x + z * z);
        r[6] = 2.0f * (y * z - w * x);
        r[7] = 0.0f;
        r[8] = 2.0f * (x * z - w * y);
        r[9] = 2.0f * (y * z + w * x);
        r[10] = 1.0f - 2.0f * (x * x + y * y);
        r[11] = 0.0f;
        r[12] = r[13] = r[14] = 0.0f;
        r[15] = 1.0f;
        return r;
    }
}
