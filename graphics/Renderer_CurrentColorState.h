#pragma once

// The render state of the current vertex colour.

#include "Math_Color.h"
#include "Renderer_IRenderer.h"
#include "Renderer_State.h"

namespace Renderer {

// The current vertex colour (SetCurrentColor / GetCurrentColor).
class CurrentColorState : public State {
public:
    Math::Color color{1.0f, 1.0f, 1.0f, 1.0f};

    CurrentColorState() = default;
    CurrentColorState(const CurrentColorState&) = default;

    Core::Object* Clone() const override { return MARROW_NEW CurrentColorState(*this); }
    void Apply(IRenderer& renderer) const override { renderer.SetCurrentColor(color); }
    void Fetch(IRenderer& renderer) override { color = renderer.GetCurrentColor(); }
    void Reset() override { color = Math::Color(1.0f, 1.0f, 1.0f, 1.0f); }
};

} // namespace Renderer
