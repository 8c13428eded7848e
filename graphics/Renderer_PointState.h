#pragma once

// The render state of the point size.

#include "Renderer_IRenderer.h"
#include "Renderer_State.h"

#include <cstdint>

namespace Renderer {

// Point size in pixels.
class PointState : public State {
public:
    float size = 1.0f;

    PointState() = default;
    PointState(const PointState&) = default;

    Core::Object* Clone() const override { return MARROW_NEW PointState(*this); }
    void Apply(IRenderer& renderer) const override { renderer.SetPoint(*this); }
    void Fetch(IRenderer& renderer) override { renderer.GetPoint(*this); }
    void Reset() override
    {
        size = 1.0f;
    }
};

} // namespace Renderer
