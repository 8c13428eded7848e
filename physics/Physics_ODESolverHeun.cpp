/*
 * Advances the state by the average of two slopes, one at the start of the step and one at an
 * Euler prediction of its end, which takes a third sequence beside the base's two.
 */
#include "Physics_ODESolverHeun.h"

#include "Core_ClassRegistrar.h"
#include "Physics_Stream.h"

namespace Physics2D
{

namespace
{
const Core::ClassRegistrar oDESolverHeunRegistrar("Physics2D::ODESolverHeun", &ODESolverHeun::Create);
}

ODESolverHeun::ODESolverHeun(Derivative function, std::span<const float> initialState, RigidBody* owner)
    : ODESolver(function, initialState, owner), predictor(state)
{
}

Core::Object* ODESolverHeun::Create()
{
    return MARROW_NEW ODESolverHeun();
}

void ODESolverHeun::Step(float h)
{
    const std::size_t n = state.size();
    if (n == 0)
    {
        time += h;  // nothing to advance (an integrator made for loading)
        return;
    }
    Evaluate(time, state.data(), work.data());
    for (std::size_t i = 0; i < n; ++i)
        predictor[i] = h * work[i] + state[i];
    // The slope overwrites the prediction it is computed from, which relies on the derivative
    // reading its input before writing.
    Evaluate(time + h, predictor.data(), predictor.data());
    const float halfStep = h * 0.5f;
    // For a derivative of -y with y 1 and h 0.1, the slopes are -1 and -0.9, and the new value is
    // 1 - 1.9 * 0.05 = 0.905.
    for (std::size_t i = 0; i < n; ++i)
        work[i] = (predictor[i] + work[i]) * halfStep + state[i];
    state = work;
    time += h;
}

void ODESolverHeun::Save(Core::File& file)
{
    ODESolver::Save(file);
    Stream::WriteFloats(file, predictor);
}

// The base loads first because the predictor is checked against the length of the loaded state.
void ODESolverHeun::Load(Core::File& file)
{
    ODESolver::Load(file);
    Stream::ReadFloats(file, predictor);
    MatchLength(file, predictor, state.size());
}

} // namespace Physics2D
