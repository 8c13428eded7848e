/*
 * Derives a view frustum's planes and corners from a projection matrix, moves them by a transform
 * and sorts bounding volumes against the planes. SetProjection must come first, since Transform
 * changes the planes and corners in place and repeated calls add up. Classify looks at the planes
 * alone, whose normals point into the frustum.
 */
#include "Math_Frustum.h"

#include "Engine_BoundingVolume.h"

#include <cmath>

namespace Math
{
    namespace
    {
        struct Row
        {
            float x, y, z, w;
        };

        Row GetRow(const Matrix4x4& p, int i)
        {
            return {p[i], p[4 + i], p[8 + i], p[12 + i]};
        }

        Row Combine(const Row& r, const Row& s, float sign)
        {
            return {r.x + sign * s.x, r.y + sign * s.y, r.z + sign * s.z, r.w + sign * s.w};
        }

        // Dividing all four coefficients by the normal's length keeps the same plane while making
        // the normal a unit vector. A zero normal is passed on undivided.
        void SetNormalised(Plane& plane, Row coefficients)
        {
            float length = std::sqrt(coefficients.x * coefficients.x + coefficients.y * coefficients.y +
                                     coefficients.z * coefficients.z);
            if (length != 0.0f)
            {
                coefficients.x /= length;
                coefficients.y /= length;
                coefficients.z /= length;
                coefficients.w /= length;
            }
            plane.SetFromCoefficients(coefficients.x, coefficients.y, coefficients.z, coefficients.w);
        }
    }

    void Frustum::SetProjection(const Matrix4x4& p)
    {
        projection = p;

        // Solves the depth terms of the matrix for the two distances. With p[10] = -2 and p[14] =
        // -3, far is -3 / -1 = 3 and near is -3 / -3 = 1.
        float farDistance = p[14] / (p[10] + 1.0f);
        float nearDistance = p[14] / (p[10] - 1.0f);
        float w = nearDistance * (p[8] + 1.0f) / p[0];
        float h = nearDistance * (p[9] + 1.0f) / p[5];
        float W = w * farDistance / nearDistance;
        float H = h * farDistance / nearDistance;

        // The view looks along negative z. Left and bottom mirror right and top, so the corners
        // fit a projection with p[8] and p[9] zero.
        corners[0] = {w, h, -nearDistance};
        corners[1] = {-w, h, -nearDistance};
        corners[2] = {-W, H, -farDistance};
        corners[3] = {W, H, -farDistance};
        corners[4] = {w, -h, -nearDistance};
        corners[5] = {-w, -h, -nearDistance};
        corners[6] = {-W, -H, -farDistance};
        corners[7] = {W, -H, -farDistance};

        Row row0 = GetRow(p, 0), row1 = GetRow(p, 1), row2 = GetRow(p, 2), row3 = GetRow(p, 3);
        // A point is inside when each clip coordinate lies between -w and w. The top plane is
        // therefore w - y >= 0, row 3 minus row 1, and the bottom plane w + y >= 0, their sum.
        SetNormalised(planes[FrustumTop], Combine(row3, row1, -1.0f));
        SetNormalised(planes[FrustumBottom], Combine(row3, row1, 1.0f));
        SetNormalised(planes[FrustumNear], Combine(row3, row2, 1.0f));
        SetNormalised(planes[FrustumFar], Combine(row3, row2, -1.0f));
        SetNormalised(planes[FrustumRight], Combine(row3, row0, -1.0f));
        SetNormalised(planes[FrustumLeft], Combine(row3, row0, 1.0f));
    }

    void Frustum::Transform(const Matrix4x4& m)
    {
        Matrix4x4 inverse = m;
        if (inverse.Invert())
        {
            // Planes need the inverse transpose to stay on points moved by m. Scaling in m changes
            // the normals' length, hence the new normalisation. The stored projection is not
            // changed.
            inverse.Transpose();
            for (Plane& plane : planes)
            {
                Row moved{};
                moved.x = inverse.Get(0, 0) * plane.a + inverse.Get(0, 1) * plane.b + inverse.Get(0, 2) * plane.c + inverse.Get(0, 3) * plane.d;
                moved.y = inverse.Get(1, 0) * plane.a + inverse.Get(1, 1) * plane.b + inverse.Get(1, 2) * plane.c + inverse.Get(1, 3) * plane.d;
                moved.z = inverse.Get(2, 0) * plane.a + inverse.Get(2, 1) * plane.b + inverse.Get(2, 2) * plane.c + inverse.Get(2, 3) * plane.d;
                moved.w = inverse.Get(3, 0) * plane.a + inverse.Get(3, 1) * plane.b + inverse.Get(3, 2) * plane.c + inverse.Get(3, 3) * plane.d;
                SetNormalised(plane, moved);
            }
        }
        for (Vector3D& corner : corners)
            corner = m.TransformPoint(corner);
    }

    int Frustum::Classify(const Engine::BoundingVolume& volume) const
    {
        bool anyBehind = false;
        for (const Plane& plane : planes)
        {
            int behind = 0;
            for (const Vector3D& corner : volume.corners)
                if (plane.ClassifyPoint(corner) == PlaneBehind)
                    ++behind;
            // One plane with all eight corners behind it proves the volume outside. A volume past
            // an edge of the frustum may be behind no single plane entirely, and then counts as
            // intersecting.
            if (behind == 8)
                return FrustumOutside;
            anyBehind = anyBehind || behind > 0;
        }
        return anyBehind ? FrustumIntersecting : FrustumInside;
    }
}
