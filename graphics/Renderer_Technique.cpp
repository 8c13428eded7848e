/*
 * Keeps a technique's passes together with one restore state for each kind of state they set.
 * BuildRestoreStates derives that list from the passes, SaveStates fills it from a renderer and
 * RestoreStates applies it again, so the calls must come in that order. The list is kept sorted by
 * dynamic type, which makes finding a duplicate a binary search.
 */
#include "Renderer_Technique.h"

#include "Renderer_IRenderer.h"

#include <algorithm>
#include <typeinfo>

namespace Renderer
{
    // Through a reference to a polymorphic class typeid yields the dynamic type, so two states
    // compare by kind and their values play no part.
    bool StateTypeLess(const State& a, const State& b) { return typeid(a).before(typeid(b)); }

    bool StateTypeEqual(const State& a, const State& b) { return typeid(a) == typeid(b); }

    // Restore states are cloned and not shared, so saving through one technique cannot overwrite
    // the values held by its copy.
    Technique::Technique(const Technique& other) : Core::Object(other)
    {
        passes.reserve(other.passes.size());
        for (const auto& pass : other.passes)
            passes.emplace_back(pass->Clone());
        restoreStates.reserve(other.restoreStates.size());
        for (const auto& state : other.restoreStates)
            restoreStates.emplace_back(static_cast<State*>(state->Clone()));
    }

    Technique::~Technique() = default;

    Technique* Technique::Clone() const { return MARROW_NEW Technique(*this); }

    void Technique::AddPass(const Core::SmartPtr<Pass>& pass)
    {
        // Null passes are dropped here because BuildRestoreStates dereferences each pass without a
        // check.
        if (pass.Get() != nullptr)
            passes.push_back(pass);
    }

    void Technique::BuildRestoreStates()
    {
        auto less = [](const Core::SmartPtr<State>& a, const Core::SmartPtr<State>& b) { return StateTypeLess(*a, *b); };
        auto equal = [](const Core::SmartPtr<State>& a, const Core::SmartPtr<State>& b) { return StateTypeEqual(*a, *b); };
        for (const auto& pass : passes)
        {
            for (const auto& state : pass->states)
            {
                // A clone is needed because Fetch overwrites the restore state, while the pass
                // must keep its own values.
                Core::SmartPtr<State> copy(static_cast<State*>(state->Clone()));
                copy->Reset();
                // The list stays sorted by type with the first state of each
                // type: what appending, a stable sort and a unique pass gave,
                // without the sort's scratch buffer from the heap.
                const auto at = std::lower_bound(restoreStates.begin(), restoreStates.end(), copy, less);
                // lower_bound gives the first entry not ordered before the copy. If that entry is
                // of the same kind the copy is dropped, so two passes that both set fog yield one
                // fog entry, and a repeated call adds no duplicates.
                if (at == restoreStates.end() || !equal(*at, copy))
                    restoreStates.insert(at, copy);
            }
        }
    }

    void Technique::SaveStates() const
    {
        Core::SmartPtr<IRenderer> renderer = GetRenderer();
        if (renderer.Get() != nullptr)
            SaveStates(*renderer);
    }

    // The method is const, yet it changes the states the list points to. A second save before the
    // restore replaces the values of the first.
    void Technique::SaveStates(IRenderer& renderer) const
    {
        for (const auto& state : restoreStates)
            state->Fetch(renderer);
    }

    void Technique::RestoreStates() const
    {
        Core::SmartPtr<IRenderer> renderer = GetRenderer();
        if (renderer.Get() != nullptr)
            RestoreStates(*renderer);
    }

    // Without an earlier save this applies the values that Reset gave each state.
    void Technique::RestoreStates(IRenderer& renderer) const
    {
        for (const auto& state : restoreStates)
            state->Apply(renderer);
    }
}
