#pragma once

// The render state that renormalises normals after the model-view
// transform.

#include "Renderer_IRenderer.h"
#include "Renderer_State.h"

#include <cstdint>

namespace Renderer {

// Renormalises normals after the model-view transform.
class NormalizeNormalsState : public State {
public:
    bool enabled = false;

    NormalizeNormalsState() = default;
    NormalizeNormalsState(const NormalizeNormalsState&) = default;

    Core::Object* Clone() const override { return MARROW_NEW NormalizeNormalsState(*this); }
    void Apply(IRenderer& renderer) const override { renderer.SetNormalizeNormals(*this); }
    void Fetch(IRenderer& renderer) override { renderer.GetNormalizeNormals(*this); }
    void Reset() override
    {
        enabled = false;
    }
};

} // namespace Renderer
