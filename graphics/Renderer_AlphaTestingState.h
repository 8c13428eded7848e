#pragma once

// The render state of the alpha test: its comparison, reference and whether
// it is on.

#include "Renderer_IRenderer.h"
#include "Renderer_State.h"

#include <cstdint>

namespace Renderer {

// Alpha test.
class AlphaTestingState : public State {
public:
    int32_t function = 7;  // comparison code (7 always)
    float reference = 0.0f;
    bool enabled = false;

    AlphaTestingState() = default;
    AlphaTestingState(const AlphaTestingState&) = default;

    Core::Object* Clone() const override { return MARROW_NEW AlphaTestingState(*this); }
    void Apply(IRenderer& renderer) const override { renderer.SetAlphaTesting(*this); }
    void Fetch(IRenderer& renderer) override { renderer.GetAlphaTesting(*this); }
    void Reset() override
    {
        function = 7;
        reference = 0.0f;
        enabled = false;
    }
};

} // namespace Renderer
