#pragma once

// The render state of face culling: which face is dropped and whether
// culling is on.

#include "Renderer_IRenderer.h"
#include "Renderer_State.h"

#include <cstdint>

namespace Renderer {

// Face culling.
class CullingState : public State {
public:
    int32_t face = 0;  // 0 back, any other front
    bool enabled = true;

    CullingState() = default;
    CullingState(const CullingState&) = default;

    Core::Object* Clone() const override { return MARROW_NEW CullingState(*this); }
    void Apply(IRenderer& renderer) const override { renderer.SetCulling(*this); }
    void Fetch(IRenderer& renderer) override { renderer.GetCulling(*this); }
    void Reset() override
    {
        face = 0;
        enabled = true;
    }
};

} // namespace Renderer
