#pragma once

// The render state of the scissor test: its rectangle and whether it is
// on.

#include "Renderer_IRenderer.h"
#include "Renderer_State.h"

#include <cstdint>

namespace Renderer {

// Scissor test.
class ScissorState : public State {
public:
    int32_t x = 0;  // window pixels, origin at the lower left
    int32_t y = 0;
    int32_t width = 640;
    int32_t height = 480;
    bool enabled = false;

    ScissorState() = default;
    ScissorState(const ScissorState&) = default;

    Core::Object* Clone() const override { return MARROW_NEW ScissorState(*this); }
    void Apply(IRenderer& renderer) const override { renderer.SetScissor(*this); }
    void Fetch(IRenderer& renderer) override { renderer.GetScissor(*this); }
    void Reset() override
    {
        x = 0;
        y = 0;
        width = 640;
        height = 480;
        enabled = false;
    }
};

} // namespace Renderer
