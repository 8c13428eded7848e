#pragma once

// The render state of blending with the frame buffer: its factors and
// whether it is on.

#include "Renderer_IRenderer.h"
#include "Renderer_State.h"

#include <cstdint>

namespace Renderer {

// Blending with the frame buffer.
class AlphaBlendingState : public State {
public:
    int32_t source = 6;       // blend factor codes (6 source alpha)
    int32_t destination = 7;  // (7 one minus source alpha)
    bool enabled = false;

    AlphaBlendingState() = default;
    AlphaBlendingState(const AlphaBlendingState&) = default;

    Core::Object* Clone() const override { return MARROW_NEW AlphaBlendingState(*this); }
    void Apply(IRenderer& renderer) const override { renderer.SetAlphaBlending(*this); }
    void Fetch(IRenderer& renderer) override { renderer.GetAlphaBlending(*this); }
    void Reset() override
    {
        source = 6;
        destination = 7;
        enabled = false;
    }
};

} // namespace Renderer
