#pragma once

// The render state of the line width.

#include "Renderer_IRenderer.h"
#include "Renderer_State.h"

#include <cstdint>

namespace Renderer {

// Line width in pixels.
class LineState : public State {
public:
    float width = 1.0f;

    LineState() = default;
    LineState(const LineState&) = default;

    Core::Object* Clone() const override { return MARROW_NEW LineState(*this); }
    void Apply(IRenderer& renderer) const override { renderer.SetLine(*this); }
    void Fetch(IRenderer& renderer) override { renderer.GetLine(*this); }
    void Reset() override
    {
        width = 1.0f;
    }
};

} // namespace Renderer
