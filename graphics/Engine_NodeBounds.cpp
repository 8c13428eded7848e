/*
 * Keeps a node's local box, its world box and the mesh that shows the world box. Transform places
 * the local corners in the world; children then fold their world boxes into the parent's running
 * extent, which FinishMerges turns into a box in one step. Until that call the parent's world box
 * does not yet include those children. The debug mesh follows only when RefreshDebugMesh runs,
 * directly or through SetBox.
 */
#include "Engine_NodeBounds.h"

#include <cstdlib>

namespace Engine
{
    // Two triangles make a face: 0 1 5 and 0 5 4 cover the one with corners 0, 1, 5 and 4.
    const uint32_t BoxIndices[36] = {0, 1, 5, 0, 5, 4, 3, 2, 1, 3, 1, 0, 3, 6, 2, 3, 7, 6,
                                     5, 6, 4, 4, 6, 7, 0, 7, 3, 0, 4, 7, 2, 6, 1, 6, 5, 1};

    namespace
    {
        float RandomUnit() { return static_cast<float>(std::rand()) / 32767.0f; }

        const Math::Vector3D DebugCorners[8] = {{5, 5, 5},   {-5, 5, 5},   {-5, 5, -5},   {5, 5, -5},
                                                {5, -5, 5},  {-5, -5, 5},  {-5, -5, -5},  {5, -5, -5}};
    }

    Core::SmartPtr<Mesh> BuildBoxMesh(const Math::Color& colour)
    {
        Core::SmartPtr<Mesh> mesh(MARROW_NEW Mesh());
        mesh->AddPart({0, 35, -1, true});
        for (int i = 0; i < 8; ++i)
        {
            // Placeholder positions; RefreshDebugMesh writes the real corners.
            mesh->AddVertex(Math::Vector3D());
            mesh->AddColor(colour);
        }
        for (uint32_t index : BoxIndices)
            mesh->AddIndex(index);
        return mesh;
    }

    NodeBounds::NodeBounds()
    {
        const float red = RandomUnit();
        const float green = RandomUnit();
        const float blue = RandomUnit();
        debugMesh = BuildBoxMesh(Math::Color(red, green, blue, 0.5f));
        for (int i = 0; i < 8; ++i)
            local.corners[i] = DebugCorners[i];
        world = local;
    }

    NodeBounds::NodeBounds(const NodeBounds& other)
        : world(other.world), local(other.local), debugMesh(other.debugMesh ? other.debugMesh->Clone() : nullptr)
    {
    }

    NodeBounds& NodeBounds::operator=(const NodeBounds& other)
    {
        if (this != &other)
        {
            world = other.world;
            local = other.local;
            debugMesh = other.debugMesh ? other.debugMesh->Clone() : nullptr;
        }
        return *this;
    }

    void NodeBounds::Transform(const Math::Matrix4x4& matrix)
    {
        for (int i = 0; i < 8; ++i)
            world.corners[i] = matrix.TransformPoint(local.corners[i]);
    }

    // The same box as BoundingVolume::Merge(parent, parent, child, 0) child
    // after child, without rebuilding corners and planes for each.
    void NodeBounds::MergeInto(NodeBounds& parent)
    {
        // A group's own children must be in its box before it is passed up, or the grandparent
        // would miss them.
        FinishMerges();
        if (!parent.merging)
        {
            // The first merge starts from the parent's own box, so that box stays inside the
            // result: on one axis, a parent from -5 to 5 and a child from 3 to 9 give -5 to 9.
            parent.mergeMinimum = parent.world.corners[0];
            parent.mergeMaximum = parent.mergeMinimum;
            parent.world.GrowExtent(parent.mergeMinimum, parent.mergeMaximum);
            parent.merging = true;
        }
        world.GrowExtent(parent.mergeMinimum, parent.mergeMaximum);
    }

    void NodeBounds::FinishMerges()
    {
        if (!merging)
            return;
        // With the flag down, a repeated call changes nothing and the next merge starts from the
        // rebuilt box.
        merging = false;
        world.SetFromExtent(mergeMinimum, mergeMaximum, 0.0f);
    }

    void NodeBounds::SetBox(const BoundingVolume& box)
    {
        local = box;
        world = box;
        RefreshDebugMesh();
    }

    void NodeBounds::RefreshDebugMesh()
    {
        if (debugMesh.Get() == nullptr || debugMesh->positions.size() < 8)
            return;
        for (int i = 0; i < 8; ++i)
            debugMesh->SetVertex(static_cast<std::size_t>(i), world.corners[i]);
    }
}
