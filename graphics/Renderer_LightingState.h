#pragma once

// The render state of fixed-function lighting and its global ambient
// light.

#include "Renderer_IRenderer.h"
#include "Renderer_State.h"
#include "Math_Color.h"

#include <cstdint>

namespace Renderer {

// Fixed-function lighting and its global ambient light.
class LightingState : public State {
public:
    Math::Color ambient{0.2f, 0.2f, 0.2f, 1.0f};  // the global ambient light
    bool localViewer = true;
    bool enabled = false;

    LightingState() = default;
    LightingState(const LightingState&) = default;

    Core::Object* Clone() const override { return MARROW_NEW LightingState(*this); }
    void Apply(IRenderer& renderer) const override { renderer.SetLighting(*this); }
    void Fetch(IRenderer& renderer) override { renderer.GetLighting(*this); }
    void Reset() override
    {
        ambient = Math::Color(0.2f, 0.2f, 0.2f, 1.0f);
        localViewer = true;
        enabled = false;
    }
};

} // namespace Renderer
