#pragma once

// One pass of a technique: the render states applied together, at most one
// of each kind (a kind is a state's dynamic type).

#include "Core_Object.h"
#include "Core_PooledVector.h"
#include "Core_SmartPtr.h"
#include "Renderer_State.h"

#include <vector>

namespace Renderer
{
    class Pass : public Core::Object
    {
    public:
        Pass() = default;
        Pass(const Pass& other);
        ~Pass() override;

        // Clones every state.
        Pass* Clone() const override;

        // Replaces the state of the same kind (returning its index) or appends.
        int AddState(const Core::SmartPtr<State>& state);
        // Applies every state to the global renderer, in order.
        void Apply() const;
        // The same, to a given renderer.
        void Apply(IRenderer& renderer) const;

        std::size_t GetStatesCount() const { return states.size(); }
        const Core::SmartPtr<State>& GetState(std::size_t i) const { return states[i]; }

        Core::PooledVector<Core::SmartPtr<State>> states;
    };
}
