#pragma once

// The render state of the stencil test: its comparison, masks and
// operations.

#include "Renderer_IRenderer.h"
#include "Renderer_State.h"

#include <cstdint>

namespace Renderer {

// Stencil test and its operations.
class StencilBufferState : public State {
public:
    int32_t function = 7;            // comparison code (7 always)
    int32_t failOperation = 0;       // stencil operation codes (0 keep)
    int32_t depthFailOperation = 0;
    int32_t depthPassOperation = 0;
    int32_t reference = 0;
    uint32_t valueMask = 0xFFFFFFFFu;
    uint32_t writeMask = 0xFFFFFFFFu;
    bool enabled = false;

    StencilBufferState() = default;
    StencilBufferState(const StencilBufferState&) = default;

    Core::Object* Clone() const override { return MARROW_NEW StencilBufferState(*this); }
    void Apply(IRenderer& renderer) const override { renderer.SetStencilBuffer(*this); }
    void Fetch(IRenderer& renderer) override { renderer.GetStencilBuffer(*this); }
    void Reset() override
    {
        function = 7;
        failOperation = 0;
        depthFailOperation = 0;
        depthPassOperation = 0;
        reference = 0;
        valueMask = 0xFFFFFFFFu;
        writeMask = 0xFFFFFFFFu;
        enabled = false;
    }
};

} // namespace Renderer
