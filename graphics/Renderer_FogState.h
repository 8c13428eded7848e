#pragma once

// The render state of fixed-function fog: its mode, colour, range and
// density.

#include "Renderer_IRenderer.h"
#include "Renderer_State.h"
#include "Math_Color.h"

#include <cstdint>

namespace Renderer {

// Fixed-function fog.
class FogState : public State {
public:
    int32_t mode = 0;  // 0 linear, 1 exp, any other exp2
    Math::Color color{1.0f, 1.0f, 1.0f, 1.0f};
    float start = 0.0f;
    float end = 100.0f;
    float density = 0.0f;
    bool enabled = false;

    FogState() = default;
    FogState(const FogState&) = default;

    Core::Object* Clone() const override { return MARROW_NEW FogState(*this); }
    void Apply(IRenderer& renderer) const override { renderer.SetFog(*this); }
    void Fetch(IRenderer& renderer) override { renderer.GetFog(*this); }
    void Reset() override
    {
        // The colour keeps its value.
        mode = 0;
        start = 0.0f;
        end = 100.0f;
        density = 0.0f;
        enabled = false;
    }
};

} // namespace Renderer
