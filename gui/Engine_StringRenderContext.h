#pragma once

// A laid-out text for the GUI pass: one textured quad per glyph (two
// triangles each), one colour, one texture (the font's sheet), one effect
// and one depth. The painter fills it; its arrays are kept between frames,
// and the same text laid out again at the same place, in the same clip and
// font, keeps them as they are.

#include "Core_String.h"
#include "Engine_BitmapFont.h"
#include "Engine_ScreenObject.h"
#include "Gui_Rectangle.h"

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
        // Empties the arrays (keeping their room), lets go of effect,
        // texture and the layout's font and restores the other construction
        // values.
        void Reset() override;
        bool GetDrawFlag() const override { return visible; }
        // Drawn only with both an effect and a texture.
        bool HasEffect() const override { return effect.Get() != nullptr && texture.Get() != nullptr; }
        void Prepare() override {}
        // Triangles.
        int GetPrimitive() const override { return 4; }

        // What a frame that lays out nothing anew reads, ahead of the rest.
        Core::SmartPtr<Renderer::Effect> effect;
        Core::SmartPtr<Renderer::ITexture> texture;
        Math::Color colour{0.0f, 0.0f, 0.0f, 1.0f};
        float depth = 0.0f;
        bool visible = true;
        std::vector<uint16_t> indices;

        // What the arrays were laid out from; no font when they are not a
        // layout to keep.
        struct Layout
        {
            Core::String text;
            Core::SmartPtr<BitmapFont> font;
            float x = 0.0f;
            float y = 0.0f;
            GUI::NRectangle clip;
        };
        Layout laidOut;

        std::vector<Math::Vector3D> vertices;
        std::vector<float> texCoords;  // u, v pairs
        Math::Matrix4x4 worldMatrix;
        Math::Matrix4x4 textureMatrix;
    };
}
