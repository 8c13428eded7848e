#include "Engine_BoundingVolume.h"

#include <algorithm>

namespace Engine
{
    namespace
    {
        // Kept for the start-up and shut-down protocol; Merge works on its
        // own copies so that it is valid at any time and out may alias a or b.
        BoundingVolume* scratch = nullptr;
    }

    void BoundingVolume::CreateScratch()
    {
        if (scratch == nullptr)
            scratch = new BoundingVolume[2];
    }

    void BoundingVolume::DestroyScratch()
    {
        delete[] scratch;
        scratch = nullptr;
    }

    bool BoundingVolume::HasScratch()
    {
        return scratch != nullptr;
    }

    void BoundingVolume::Merge(BoundingVolume& out, const BoundingVolume& a, const BoundingVolume& b, float margin)
    {
        // Both boxes are read in full before out, which may be one of them, is written.
        Math::Vector3D minimum = a.corners[0];
        Math::Vector3D maximum = minimum;
        a.GrowExtent(minimum, maximum);
        b.GrowExtent(minimum, maximum);
        out.SetFromExtent(minimum, maximum, margin);
    }

    void BoundingVolume::GrowExtent(Math::Vector3D& minimum, Math::Vector3D& maximum) const
    {
        for (const Math::Vector3D& corner : corners)
        {
            minimum = {std::min(minimum.x, corner.x), std::min(minimum.y, corner.y), std::min(minimum.z, corner.z)};
            maximum = {std::max(maximum.x, corner.x), std::max(maximum.y, corner.y), std::max(maximum.z, corner.z)};
        }
    }

    void BoundingVolume::SetFromExtent(const Math::Vector3D& minimum, const Math::Vector3D& maximum, float margin)
    {
        if (margin < 0.0f)
            margin = 0.0f;
        const Math::Vector3D grow{margin, margin, margin};
        SetFromMinMax(minimum - grow, maximum + grow);
        centre = (minimum + maximum) * 0.5f;
    }

    void BoundingVolume::SetFromMinMax(const Math::Vector3D& minimum, const Math::Vector3D& maximum)
    {
        const float X = maximum.x, Y = maximum.y, Z = maximum.z;
        const float x = minimum.x, y = minimum.y, z = minimum.z;
        centre = (minimum + maximum) * 0.5f;
        corners[0] = {X, Y, Z};
        corners[1] = {x, Y, Z};
        corners[2] = {x, Y, z};
        corners[3] = {X, Y, z};
        corners[4] = {X, y, Z};
        corners[5] = {x, y, Z};
        corners[6] = {x, y, z};
        corners[7] = {X, y, z};

        // Outward normals as cross products of two edges of each face (not normalised).
        const Math::Vector3D* c = corners;
        planes[0].SetFromPointNormal(c[0], Math::Cross(c[0] - c[1], c[2] - c[1]));  // top, +y
        planes[1].SetFromPointNormal(c[4], Math::Cross(c[6] - c[5], c[4] - c[5]));  // bottom, -y
        planes[2].SetFromPointNormal(c[4], Math::Cross(c[4] - c[5], c[1] - c[5]));  // front, +z
        planes[3].SetFromPointNormal(c[6], Math::Cross(c[2] - c[6], c[7] - c[6]));  // back, -z
        planes[4].SetFromPointNormal(c[4], Math::Cross(c[7] - c[4], c[0] - c[4]));  // right, +x
        planes[5].SetFromPointNormal(c[5], Math::Cross(c[1] - c[5], c[6] - c[5]));  // left, -x
    }
}
