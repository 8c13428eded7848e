#pragma once

// The screen quads of a skin image: up to nine quads of one texture, colour,
// opacity and depth, drawn as one object of triangles. Just before the GUI
// pass draws it, it hands its filter mode to its image effect. One object
// for the whole image keeps a control's drawing in few cache lines: the
// queue touches its first line only.

#include "Engine_ScreenObject.h"
#include "Math_Color.h"
#include "Math_Vector3D.h"

#include <cstdint>

namespace GUI
{
    class ImageRenderContext : public Engine::ScreenObject
    {
    public:
        static constexpr int MaxQuads = 9;

        ImageRenderContext();
        ~ImageRenderContext() override;

        int GetType() const override { return 1; }
        Core::SmartPtr<Renderer::Effect> GetEffect() const override { return effect; }
        Core::SmartPtr<Renderer::ITexture> GetTexture() const override { return texture; }
        // Screen coordinates as they stand: no world or texture transform.
        const Math::Matrix4x4* GetWorldMatrix() const override { return nullptr; }
        const Math::Matrix4x4* GetTextureMatrix() const override { return nullptr; }
        const Math::Vector3D* GetVertices() const override { return quadCount > 0 ? vertices : nullptr; }
        const float* GetTexCoords() const override { return quadCount > 0 ? texCoords : nullptr; }
        Math::Color GetColor() const override { return colour; }
        const uint16_t* GetIndices() const override { return quadCount > 0 ? indices : nullptr; }
        int GetIndexCount() const override { return 6 * quadCount; }
        float GetDepth() const override { return depth; }
        // No quads, no effect or texture, filter mode 0.
        void Reset() override;
        bool GetDrawFlag() const override { return quadCount > 0; }
        bool HasEffect() const override { return effect.Get() != nullptr; }
        // The effect takes this context's filter mode.
        void Prepare() override;
        // Triangles.
        int GetPrimitive() const override { return 4; }

        // Appends a quad (corners counter-clockwise from the bottom left, u, v
        // pairs in the same order); ignored once the context is full.
        void AddQuad(const Math::Vector3D (&corners)[4], const float (&uv)[8]);
        int GetQuadCount() const { return quadCount; }
        void ClearQuads() { quadCount = 0; }

        // What the queue and the pass read first, kept together.
        Core::SmartPtr<Renderer::Effect> effect;
        Core::SmartPtr<Renderer::ITexture> texture;
        Math::Color colour{0.0f, 0.0f, 0.0f, 1.0f};
        float depth = 0.0f;
        int32_t filterMode = 0;  // 0 nearest, 1 linear

    private:
        int quadCount = 0;
        Math::Vector3D vertices[4 * MaxQuads];
        float texCoords[8 * MaxQuads] = {};
        uint16_t indices[6 * MaxQuads] = {};
    };
}
