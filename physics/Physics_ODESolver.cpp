/*
 * Holds what the integrators share: the state, a work sequence of the same length, the time and
 * the guarded call to the derivative.
 */
#include "Physics_ODESolver.h"

#include "Physics_Stream.h"

namespace Physics2D
{

ODESolver::ODESolver(Derivative function, std::span<const float> initialState, RigidBody* owner)
    : derivative(function), state(initialState.begin(), initialState.end()),
      work(initialState.begin(), initialState.end()), body(owner)
{
}

void ODESolver::Evaluate(float t, const float* input, float* output) const
{
    if (derivative != nullptr)
        derivative(t, input, output, body);
}

void ODESolver::Save(Core::File& file)
{
    Stream::WriteFloats(file, state);
    Stream::WriteFloats(file, work);
    file.WriteValue(time);
}

// The derivative and the body are not in the record, so an integrator made for loading needs both
// set separately.
void ODESolver::Load(Core::File& file)
{
    Stream::ReadFloats(file, state);
    Stream::ReadFloats(file, work);
    Stream::Read(file, time);
    MatchLength(file, work, state.size());
}

// A mismatch, such as 2 loaded values for a state of 3, marks a read error and leaves three zeros,
// which keeps the steps within bounds.
void ODESolver::MatchLength(Core::File& file, Sequence& sequence, std::size_t length)
{
    // The steps index every sequence over the state's length.
    if (sequence.size() == length)
        return;
    file.SetReadError();
    sequence.assign(length, 0.0f);
}

} // namespace Physics2D
