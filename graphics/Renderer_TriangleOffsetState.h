#pragma once

// The render state of the depth offset of filled triangles.

#include "Renderer_IRenderer.h"
#include "Renderer_State.h"

#include <cstdint>

namespace Renderer {

// Depth offset of filled triangles.
class TriangleOffsetState : public State {
public:
    float factor = 0.0f;
    float units = 0.0f;
    bool enabled = false;

    TriangleOffsetState() = default;
    TriangleOffsetState(const TriangleOffsetState&) = default;

    Core::Object* Clone() const override { return MARROW_NEW TriangleOffsetState(*this); }
    void Apply(IRenderer& renderer) const override { renderer.SetTriangleOffset(*this); }
    void Fetch(IRenderer& renderer) override { renderer.GetTriangleOffset(*this); }
    void Reset() override
    {
        factor = 0.0f;
        units = 0.0f;
        enabled = false;
    }
};

} // namespace Renderer
