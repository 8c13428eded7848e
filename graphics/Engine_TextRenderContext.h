#pragma once

// One textured screen quad: four corners (bottom left, bottom right, top
// right, top left), their texture coordinates and a colour. Viewport
// backgrounds are drawn as these; the GUI's image quad extends it.

#include "Engine_ScreenObject.h"

namespace Engine
{
    class TextRenderContext : public ScreenObject
    {
    public:
        TextRenderContext() = default;
        TextRenderContext(const TextRenderContext&) = default;
        TextRenderContext& operator=(const TextRenderContext&) = default;
        ~TextRenderContext() override;

        TextRenderContext* Clone() const override;

        int GetType() const override { return 0; }
        Core::SmartPtr<Renderer::Effect> GetEffect() const override { return effect; }
        Core::SmartPtr<Renderer::ITexture> GetTexture() const override { return texture; }
        const Math::Matrix4x4* GetWorldMatrix() const override { return &worldMatrix; }
        const Math::Matrix4x4* GetTextureMatrix() const override { return &textureMatrix; }
        const Math::Vector3D* GetVertices() const override { return corners; }
        const float* GetTexCoords() const override { return texCoords; }
        Math::Color GetColor() const override { return colour; }
        const uint16_t* GetIndices() const override { return indices; }
        int GetIndexCount() const override { return 6; }
        float GetDepth() const override { return depth; }
        // Restores every construction value and lets go of effect and texture.
        void Reset() override;
        bool GetDrawFlag() const override { return drawFlag; }
        bool HasEffect() const override { return effect.Get() != nullptr; }
        void Prepare() override {}
        int GetPrimitive() const override { return primitive; }

        Core::SmartPtr<Renderer::Effect> effect;
        Core::SmartPtr<Renderer::ITexture> texture;
        Math::Matrix4x4 worldMatrix;
        Math::Matrix4x4 textureMatrix;
        Math::Vector3D corners[4];
        float texCoords[8] = {};
        Math::Color colour{0.0f, 0.0f, 0.0f, 1.0f};
        uint16_t indices[6] = {0, 1, 2, 0, 2, 3};
        float depth = 0.0f;
        bool drawFlag = true;
        int primitive = 4;
    };
}
