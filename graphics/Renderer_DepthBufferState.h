#pragma once

// The render state of the depth buffer: its comparison, the test and
// depth writes.

#include "Renderer_IRenderer.h"
#include "Renderer_State.h"

#include <cstdint>

namespace Renderer {

// Depth test and depth writes.
class DepthBufferState : public State {
public:
    int32_t function = 1;  // comparison code (1 less)
    bool testEnabled = true;
    bool writeEnabled = true;

    DepthBufferState() = default;
    DepthBufferState(const DepthBufferState&) = default;

    Core::Object* Clone() const override { return MARROW_NEW DepthBufferState(*this); }
    void Apply(IRenderer& renderer) const override { renderer.SetDepthBuffer(*this); }
    void Fetch(IRenderer& renderer) override { renderer.GetDepthBuffer(*this); }
    void Reset() override
    {
        function = 1;
        testEnabled = true;
        writeEnabled = true;
    }
};

} // namespace Renderer
