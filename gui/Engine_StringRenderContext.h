#pragma once

// A laid-out text for the GUI pass: one textured quad per glyph (two
// triangles each), one colour, one texture (the font's sheet), one effect
// and one depth. The painter fills it; its arrays are kept between frames so
// that laying out the same text again allocates nothing.

#include "Engine_ScreenObject.h"

#include <vector>

namespace Engine
{
    class StringRenderContext : public ScreenObject
    {
    public:
        StringRenderContext() = default;
        ~StringRenderContext() override;

        int GetType() const override { return 1; }
        Core::SmartPtr<Renderer::Effect> GetEffect() const override { return effect; }
        Core::SmartPtr<Renderer::ITexture> GetTexture() const override { return texture; }
        const Math::Matrix4x4* GetWorldMatrix() const override { return &worldMatrix; }
        const Math::Matrix4x4* GetTextureMatrix() const override { return &textureMatrix; }
        // Null while empty.
        const Math::Vector3D* GetVertices() const override { return vertices.empty() ? nullptr : vertices.data(); }
        const float* GetTexCoords() const override { return texCoords.empty() ? nullptr : texCoords.data(); }
        Math::Color GetColor() const override { return colour; }
        const uint16_t* GetIndices() const override { return indices.empty() ? nullptr : indices.data(); }
        int GetIndexCount() const override { return static_cast<int>(indices.size()); }
        float GetDepth() const override { return depth; }
        // Empties the arrays (keeping their room), lets go of effect and
        // texture and restores the other construction values.
        void Reset() override;
        bool GetDrawFlag() const override { return visible; }
        // Drawn only with both an effect and a texture.
        bool HasEffect() const override { return effect.Get() != nullptr && texture.Get() != nullptr; }
        void Prepare() override {}
        // Triangles.
        int GetPrimitive() const override { return 4; }

        Core::SmartPtr<Renderer::Effect> effect;
        Core::SmartPtr<Renderer::ITexture> texture;
        Math::Matrix4x4 worldMatrix;
        Math::Matrix4x4 textureMatrix;
        std::vector<Math::Vector3D> vertices;
        std::vector<float> texCoords;  // u, v pairs
        Math::Color colour{0.0f, 0.0f, 0.0f, 1.0f};
        std::vector<uint16_t> indices;
        float depth = 0.0f;
        bool visible = true;
    };
}
