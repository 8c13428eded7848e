#pragma once

// The render state of how triangles are rasterised: points, lines or
// filled.

#include "Renderer_IRenderer.h"
#include "Renderer_State.h"

#include <cstdint>

namespace Renderer {

// How triangles are rasterised.
class FillingState : public State {
public:
    int32_t mode = 2;  // 0 points, 1 lines, any other filled

    FillingState() = default;
    FillingState(const FillingState&) = default;

    Core::Object* Clone() const override { return MARROW_NEW FillingState(*this); }
    void Apply(IRenderer& renderer) const override { renderer.SetFilling(*this); }
    void Fetch(IRenderer& renderer) override { renderer.GetFilling(*this); }
    void Reset() override
    {
        mode = 2;
    }
};

} // namespace Renderer
