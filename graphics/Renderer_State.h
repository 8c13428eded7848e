#pragma once

// Renderer::State, the base of every render-state kind: apply it, read the
// renderer's current values back, reset it.

#include "Core_Object.h"

namespace Renderer {

class IRenderer;

// One piece of fixed-function state (depth test, blending, a texture unit,
// fog, ...). Passes keep lists of states and apply them together; a state of
// the same kind can read the renderer's current values back (Fetch) so that
// they can be restored later. A kind is known by its dynamic type.
class State : public Core::Object {
public:
    // Makes this state current: calls its kind's Set operation.
    virtual void Apply(IRenderer& renderer) const;
    // Fills this state with the renderer's current values of its kind.
    virtual void Fetch(IRenderer& renderer);
    // Gives the state its kind's default values.
    virtual void Reset();
};

} // namespace Renderer
