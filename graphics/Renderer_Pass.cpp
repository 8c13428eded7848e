/*
 * Keeps a list of render states and applies them to a renderer in list order. AddState holds the
 * list to one state per dynamic type, and copying a pass clones its states, so changing a copy's
 * states leaves the original alone.
 */
#include "Renderer_Pass.h"

#include "Renderer_IRenderer.h"

#include <typeinfo>

namespace Renderer
{
    Pass::Pass(const Pass& other) : Core::Object(other)
    {
        states.reserve(other.states.size());
        for (const auto& state : other.states)
            states.emplace_back(static_cast<State*>(state->Clone()));
    }

    Pass::~Pass() = default;

    Pass* Pass::Clone() const { return MARROW_NEW Pass(*this); }

    int Pass::AddState(const Core::SmartPtr<State>& state)
    {
        if (state.Get() == nullptr)
            return -1;
        for (std::size_t i = 0; i < states.size(); ++i)
        {
            if (typeid(*states[i]) == typeid(*state))
            {
                // Replacing in place keeps the index returned for that type valid.
                states[i] = state;
                return static_cast<int>(i);
            }
        }
        states.push_back(state);
        return static_cast<int>(states.size() - 1);
    }

    void Pass::Apply() const
    {
        // Without a current renderer this does nothing.
        Core::SmartPtr<IRenderer> renderer = GetRenderer();
        if (renderer.Get() != nullptr)
            Apply(*renderer);
    }

    void Pass::Apply(IRenderer& renderer) const
    {
        for (const auto& state : states)
            state->Apply(renderer);
    }
}
