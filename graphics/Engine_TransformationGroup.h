#pragma once

// A group with a local matrix: its world matrix is parent world x
// transformation. Every layer and every game object has one.

#include "Engine_Group.h"
#include "Renderer_Effect.h"

namespace Engine
{
    class TransformationGroup : public Group
    {
    public:
        TransformationGroup();
        // Takes the transformation; the spare matrices are reset and the
        // effect is left empty.
        TransformationGroup(const TransformationGroup& other);
        ~TransformationGroup() override;

        static Core::Object* Create();
        TransformationGroup* Clone() const override;
        void Save(Core::File& file) override;
        void Load(Core::File& file) override;
        const char* GetClassName() const override;
        int GetSize() const override { return static_cast<int>(sizeof(TransformationGroup)); }

        int GetType() const override { return 4; }
        // Composed afresh: parent world x transformation.
        Math::Matrix4x4 GetWorldMatrix() const override;
        void Update(float dt) override;
        // The bounding-box debug draw.
        void Draw() override;

        void SetTransformation(const Math::Matrix4x4& matrix) { transformation = matrix; }
        Math::Matrix4x4& GetTransformation() { return transformation; }
        const Math::Matrix4x4& GetTransformation() const { return transformation; }

        Math::Matrix4x4 transformation;
        Math::Matrix4x4 spareMatrixA;
        Math::Matrix4x4 spareMatrixB;
        Core::SmartPtr<Renderer::Effect> effect;
    };
}
