#pragma once

// The render states of texturing, one kind for each of the eight texture
// units: mode, filter, wrapping and texture-coordinate generation.

#include "Renderer_IRenderer.h"
#include "Renderer_State.h"

#include <cstdint>

namespace Renderer {

// The texturing of one texture unit. The renderer applies it to the texture
// bound in that unit, so a unit's texture is set before its state.
class TexturingState : public State {
public:
    int32_t mode = 1;    // 0 replace, 1 decal, 2 modulate, any other blend
    int32_t filter = 0;  // 0 nearest, 1 linear, any other nearest without mipmaps
    int32_t wrapS = 0;   // 0 repeat, 1 clamp, 2 clamp to edge, 3 clamp to border
    int32_t wrapT = 0;
    bool enabled = false;
    bool textureGeneration = false;  // eye-linear (2D) or object-linear (1D)
    bool oneDimensional = false;

    void Apply(IRenderer& renderer) const override = 0;
    void Fetch(IRenderer& renderer) override = 0;
    // The two flags keep their values.
    void Reset() override
    {
        mode = 1;
        filter = 0;
        wrapS = 0;
        wrapT = 0;
        enabled = false;
    }

    // Copies every field, the two flags included.
    void CopyFrom(const TexturingState& other)
    {
        mode = other.mode;
        filter = other.filter;
        wrapS = other.wrapS;
        wrapT = other.wrapT;
        enabled = other.enabled;
        textureGeneration = other.textureGeneration;
        oneDimensional = other.oneDimensional;
    }

    // The unit this kind sets (0 to 7).
    virtual int GetUnit() const = 0;
};

#define MARROW_TEXTURE_UNIT_STATE(N)                                                                   \
    class TextureUnit##N##State : public TexturingState {                                             \
    public:                                                                                            \
        TextureUnit##N##State() = default;                                                             \
        TextureUnit##N##State(const TextureUnit##N##State&) = default;                                 \
        Core::Object* Clone() const override { return MARROW_NEW TextureUnit##N##State(*this); }       \
        void Apply(IRenderer& renderer) const override { renderer.SetTextureUnit##N(*this); }          \
        void Fetch(IRenderer& renderer) override { renderer.GetTextureUnit##N(*this); }                \
        int GetUnit() const override { return N; }                                                     \
    };

MARROW_TEXTURE_UNIT_STATE(0)
MARROW_TEXTURE_UNIT_STATE(1)
MARROW_TEXTURE_UNIT_STATE(2)
MARROW_TEXTURE_UNIT_STATE(3)
MARROW_TEXTURE_UNIT_STATE(4)
MARROW_TEXTURE_UNIT_STATE(5)
MARROW_TEXTURE_UNIT_STATE(6)
MARROW_TEXTURE_UNIT_STATE(7)

#undef MARROW_TEXTURE_UNIT_STATE

} // namespace Renderer
