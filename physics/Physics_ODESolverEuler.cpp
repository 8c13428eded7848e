/*
 * Advances the state with one derivative evaluation per step, taken at the old time and state.
 */
#include "Physics_ODESolverEuler.h"

#include "Core_ClassRegistrar.h"

namespace Physics2D
{

namespace
{
const Core::ClassRegistrar oDESolverEulerRegistrar("Physics2D::ODESolverEuler", &ODESolverEuler::Create);
}

ODESolverEuler::ODESolverEuler(Derivative function, std::span<const float> initialState, RigidBody* owner)
    : ODESolver(function, initialState, owner)
{
}

Core::Object* ODESolverEuler::Create()
{
    return MARROW_NEW ODESolverEuler();
}

void ODESolverEuler::Step(float h)
{
    const std::size_t n = state.size();
    if (n == 0)
    {
        time += h;  // nothing to advance (an integrator made for loading)
        return;
    }
    Evaluate(time, state.data(), work.data());
    // work turns from slope into new state in place: with h 0.1, state 2 and slope -2 it becomes
    // 1.8.
    for (std::size_t i = 0; i < n; ++i)
        work[i] = h * work[i] + state[i];
    state = work;
    time += h;
}

} // namespace Physics2D
