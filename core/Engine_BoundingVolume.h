#pragma once

// The axis-aligned box of a scene node: centre, eight corners and six face
// planes.

#include "Math_Plane.h"
#include "Math_Vector3D.h"

namespace Engine
{
    struct BoundingVolume
    {
        Math::Vector3D centre;
        Math::Vector3D corners[8];
        Math::Plane planes[6];  // top, bottom, front, back, right, left

        // The shared scratch Merge works in; made at start-up, freed at shut-down.
        static void CreateScratch();
        static void DestroyScratch();
        static bool HasScratch();

        // out = the axis-aligned box around a and b, grown by margin (a
        // negative margin counts as 0; the centre does not move). out may be
        // a or b. Main thread only.
        static void Merge(BoundingVolume& out, const BoundingVolume& a, const BoundingVolume& b, float margin);

        // Sets the box from its minimum and maximum corners (planes included).
        void SetFromMinMax(const Math::Vector3D& minimum, const Math::Vector3D& maximum);

        // minimum and maximum := the extent around them and the eight corners.
        void GrowExtent(Math::Vector3D& minimum, Math::Vector3D& maximum) const;
        // The box from an extent grown by margin, as Merge builds it.
        void SetFromExtent(const Math::Vector3D& minimum, const Math::Vector3D& maximum, float margin);
    };
}
