/*
 * Advances a state by a step built from four slope samples. Save and Load keep those samples
 * behind the base solver's record. A solver from Create, which the registrar is given with the
 * class name, starts with no state, so its Step moves only the time until Load fills it.
 */
#include "Physics_ODESolverRungeKuttaN4.h"

#include "Core_ClassRegistrar.h"
#include "Physics_Stream.h"

namespace Physics2D
{

namespace
{
const Core::ClassRegistrar oDESolverRungeKuttaN4Registrar("Physics2D::ODESolverRungeKuttaN4", &ODESolverRungeKuttaN4::Create);

// The weight of the sum as a stored f32, slightly above one sixth; kept so
// that results match saved runs step for step.
constexpr float OneSixth = 0.166667f;
}

// The base is built first, so copying state gives every slope sequence its length.
ODESolverRungeKuttaN4::ODESolverRungeKuttaN4(Derivative function, std::span<const float> initialState,
                                             RigidBody* owner)
    : ODESolver(function, initialState, owner), k1(state), k2(state), k3(state), k4(state)
{
}

Core::Object* ODESolverRungeKuttaN4::Create()
{
    return MARROW_NEW ODESolverRungeKuttaN4();
}

void ODESolverRungeKuttaN4::Step(float h)
{
    const std::size_t n = state.size();
    if (n == 0)
    {
        time += h;  // nothing to advance (an integrator made for loading)
        return;
    }
    const float half = h * 0.5f;
    Evaluate(time, state.data(), k1.data());
    for (std::size_t i = 0; i < n; ++i)
        k2[i] = half * k1[i] + state[i];
    // The buffer goes in as the trial state and comes back as the slope there, as in the two
    // stages below.
    Evaluate(time + half, k2.data(), k2.data());
    for (std::size_t i = 0; i < n; ++i)
        k3[i] = half * k2[i] + state[i];
    Evaluate(time + half, k3.data(), k3.data());
    for (std::size_t i = 0; i < n; ++i)
        k4[i] = h * k3[i] + state[i];
    Evaluate(time + h, k4.data(), k4.data());
    // With h = 0.1 and all slopes 1, the sum adds 0.0166667 * 6, about 0.1000002.
    const float weight = h * OneSixth;
    for (std::size_t i = 0; i < n; ++i)
        work[i] = weight * (k1[i] + 2.0f * k2[i] + 2.0f * k3[i] + k4[i]) + state[i];
    state = work;
    time += h;
}

void ODESolverRungeKuttaN4::Save(Core::File& file)
{
    ODESolver::Save(file);
    Stream::WriteFloats(file, k1);
    Stream::WriteFloats(file, k2);
    Stream::WriteFloats(file, k3);
    Stream::WriteFloats(file, k4);
}

void ODESolverRungeKuttaN4::Load(Core::File& file)
{
    // Loaded first because the slopes are matched to the restored state's length.
    ODESolver::Load(file);
    for (Sequence* k : {&k1, &k2, &k3, &k4})
    {
        Stream::ReadFloats(file, *k);
        MatchLength(file, *k, state.size());
    }
}

} // namespace Physics2D
