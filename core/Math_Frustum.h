#pragma once

// The view frustum of a perspective projection: six planes (top, bottom,
// near, far, right, left) and eight corners, for culling bounding volumes.

#include "Math_Matrix4x4.h"
#include "Math_Plane.h"
#include "Math_Vector3D.h"

namespace Engine { struct BoundingVolume; }

namespace Math
{
    // Results of Frustum::Classify.
    constexpr int FrustumIntersecting = 0;
    constexpr int FrustumOutside = 2;
    constexpr int FrustumInside = 3;

    enum FrustumPlane { FrustumTop = 0, FrustumBottom, FrustumNear, FrustumFar, FrustumRight, FrustumLeft };

    struct Frustum
    {
        Matrix4x4 projection;
        Plane planes[6];
        Vector3D corners[8];

        void SetProjection(const Matrix4x4& perspective);
        // Moves the frustum by the transform m (planes and corners).
        void Transform(const Matrix4x4& m);
        // 2 outside (all corners behind one plane), 3 inside, 0 intersecting.
        int Classify(const Engine::BoundingVolume& volume) const;
    };
}
