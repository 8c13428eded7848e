#pragma once

// The render state of which colour channels are written.

#include "Renderer_IRenderer.h"
#include "Renderer_State.h"

#include <cstdint>

namespace Renderer {

// Which colour channels are written.
class ColorMaskState : public State {
public:
    bool red = true;
    bool green = true;
    bool blue = true;
    bool alpha = true;

    ColorMaskState() = default;
    ColorMaskState(const ColorMaskState&) = default;

    Core::Object* Clone() const override { return MARROW_NEW ColorMaskState(*this); }
    void Apply(IRenderer& renderer) const override { renderer.SetColorMask(*this); }
    void Fetch(IRenderer& renderer) override { renderer.GetColorMask(*this); }
    void Reset() override
    {
        red = green = blue = alpha = true;
    }
};

} // namespace Renderer
