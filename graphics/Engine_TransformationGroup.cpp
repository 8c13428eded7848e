/*
 * Places a group of children in its parent's space and keeps the matrix and bounds that go with
 * it. Update works from the top down: the group's own world matrix must be ready before the
 * children run, because theirs are built on it. Save and Load handle the base group first and then
 * three matrices, and the two must keep the same order.
 */
#include "Engine_TransformationGroup.h"

#include "Core_ClassRegistrar.h"
#include "Core_File.h"
#include "Renderer_BuiltInEffects.h"

namespace Engine
{
    namespace
    {
        Core::ClassRegistrar transformationGroupRegistrar("Engine::TransformationGroup", &TransformationGroup::Create);
    }

    TransformationGroup::TransformationGroup() : effect(Renderer::CreateDefaultEffect()) {}

    TransformationGroup::TransformationGroup(const TransformationGroup& other)
        : Group(other), transformation(other.transformation)
    {
    }

    TransformationGroup::~TransformationGroup() = default;

    Core::Object* TransformationGroup::Create() { return MARROW_NEW TransformationGroup(); }

    TransformationGroup* TransformationGroup::Clone() const { return MARROW_NEW TransformationGroup(*this); }

    const char* TransformationGroup::GetClassName() const { return "Engine::TransformationGroup"; }

    void TransformationGroup::Save(Core::File& file)
    {
        Group::Save(file);
        Math::WriteMatrix4x4(file, transformation);
        Math::WriteMatrix4x4(file, spareMatrixA);
        Math::WriteMatrix4x4(file, spareMatrixB);
    }

    void TransformationGroup::Load(Core::File& file)
    {
        Group::Load(file);
        Math::ReadMatrix4x4(file, transformation);
        Math::ReadMatrix4x4(file, spareMatrixA);
        Math::ReadMatrix4x4(file, spareMatrixB);
    }

    // Reads the parent's stored worldMatrix, so the result is as recent as the parent's last
    // Update; without a parent the local matrix is the world matrix.
    Math::Matrix4x4 TransformationGroup::GetWorldMatrix() const
    {
        return parent != nullptr ? parent->worldMatrix * transformation : transformation;
    }

    void TransformationGroup::Update(float dt)
    {
        // Controllers run first, so that a change they make to the transformation counts in this
        // same update.
        UpdateControllers(dt);
        worldMatrix = GetParentWorldMatrix() * transformation;
        bounds.Transform(worldMatrix);
        // The parent's bounds are touched only when UpdateChildren returns true.
        if (UpdateChildren(dt))
            MergeIntoParent();
    }

    void TransformationGroup::Draw()
    {
        if (showBoundingVolume)
            QueueBoundingBox(effect);
    }
}
