#pragma once

// A technique: passes in drawing order and one restore state per state kind
// that any pass sets. Drawing saves the renderer's current values into the
// restore states, applies a pass, draws and puts the saved values back, so an
// effect leaves the renderer as it found it.

#include "Core_Object.h"
#include "Core_PooledVector.h"
#include "Core_SmartPtr.h"
#include "Renderer_Pass.h"
#include "Renderer_State.h"

#include <vector>

namespace Renderer
{
    // Kinds are ordered by the identity of their type record; the order is
    // fixed for a run of the program.
    bool StateTypeLess(const State& a, const State& b);
    bool StateTypeEqual(const State& a, const State& b);

    class Technique : public Core::Object
    {
    public:
        Technique() = default;
        Technique(const Technique& other);
        ~Technique() override;

        // Clones every pass and every restore state.
        Technique* Clone() const override;

        void AddPass(const Core::SmartPtr<Pass>& pass);
        const Core::SmartPtr<Pass>& GetPass(int index) const { return passes[static_cast<std::size_t>(index)]; }

        // One reset clone per kind used by any pass; call after the last AddPass.
        void BuildRestoreStates();
        // Each restore state takes the renderer's current value of its kind.
        void SaveStates() const;
        void SaveStates(IRenderer& renderer) const;
        // Each restore state is applied again.
        void RestoreStates() const;
        void RestoreStates(IRenderer& renderer) const;

        Core::PooledVector<Core::SmartPtr<Pass>> passes;
        Core::PooledVector<Core::SmartPtr<State>> restoreStates;
    };
}
