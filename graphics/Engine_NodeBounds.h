#pragma once

// The bounding boxes of a scene node, in world and local coordinates, and a
// translucent box mesh that shows the world box for debugging.

#include "Core_SmartPtr.h"
#include "Engine_BoundingVolume.h"
#include "Engine_Mesh.h"
#include "Math_Color.h"
#include "Math_Matrix4x4.h"

#include <cstdint>

namespace Engine
{
    // The 36 indices that draw the six faces of a box whose eight corners
    // follow the order of Engine::BoundingVolume.
    extern const uint32_t BoxIndices[36];

    // A mesh of 8 vertices of one colour, the box index list and one
    // translucent part over indices 0 to 35.
    Core::SmartPtr<Mesh> BuildBoxMesh(const Math::Color& colour);

    class NodeBounds
    {
    public:
        // Both boxes the 10-unit cube; the debug mesh in one random colour.
        NodeBounds();
        // Copies both boxes; the debug mesh is a clone of the source's.
        NodeBounds(const NodeBounds& other);
        NodeBounds& operator=(const NodeBounds& other);

        // world corner i := matrix x local corner i (centre and planes stay).
        void Transform(const Math::Matrix4x4& matrix);
        // parent world box := the box around it and this world box. The
        // parent gathers the extent of its children's boxes and builds its
        // corners and planes once, in FinishMerges; this box's own pending
        // merges are finished first.
        void MergeInto(NodeBounds& parent);
        // Builds the world box from the merges since the last call, if any.
        void FinishMerges();
        // local := world := box, then the debug mesh follows.
        void SetBox(const BoundingVolume& box);
        // Debug mesh vertex i := world corner i.
        void RefreshDebugMesh();
        const Core::SmartPtr<Mesh>& GetDebugMesh() const { return debugMesh; }

        BoundingVolume world;
        BoundingVolume local;
        Core::SmartPtr<Mesh> debugMesh;

    private:
        bool merging = false;
        Math::Vector3D mergeMinimum;
        Math::Vector3D mergeMaximum;
    };
}
