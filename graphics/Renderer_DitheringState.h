/*
 * Holds one dithering switch and carries it to and from the renderer. Apply sends it, Fetch
 * overwrites it with the renderer's value, and Reset changes only this object until the next
 * Apply.
 */
#pragma once

// The render state of colour dithering.

#include "Renderer_IRenderer.h"
#include "Renderer_State.h"

#include <cstdint>

namespace Renderer {

// Colour dithering.
class DitheringState : public State {
public:
    bool enabled = true;

    DitheringState() = default;
    DitheringState(const DitheringState&) = default;

    Core::Object* Clone() const override { return MARROW_NEW DitheringState(*this); }
    void Apply(IRenderer& renderer) const override { renderer.SetDithering(*this); }
    void Fetch(IRenderer& renderer) override { renderer.GetDithering(*this); }
    void Reset() override
    {
        enabled = true;
    }
};

} // namespace Renderer
