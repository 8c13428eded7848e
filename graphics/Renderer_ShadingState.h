#pragma once

// The render state of the shading model: smooth or flat.

#include "Renderer_IRenderer.h"
#include "Renderer_State.h"

#include <cstdint>

namespace Renderer {

// Shading model.
class ShadingState : public State {
public:
    int32_t model = 1;  // 1 smooth, any other flat

    ShadingState() = default;
    ShadingState(const ShadingState&) = default;

    Core::Object* Clone() const override { return MARROW_NEW ShadingState(*this); }
    void Apply(IRenderer& renderer) const override { renderer.SetShading(*this); }
    void Fetch(IRenderer& renderer) override { renderer.GetShading(*this); }
    void Reset() override
    {
        model = 1;
    }
};

} // namespace Renderer
