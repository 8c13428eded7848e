#pragma once

// An integrator: advances a small state vector of floats by one step, given a
// derivative function. Rigid bodies own two of them of one kind (Euler, Heun
// or fourth-order Runge-Kutta): one over their velocities, one over their
// pose. Every sequence of an integrator has the length of its initial state.
// The sequences draw on the engine's pool: bodies spawned during play make
// their integrators without the system heap.

#include "Core_Object.h"
#include "Core_PooledVector.h"
#include "Core_RecordFields.h"

#include <cstdint>
#include <initializer_list>
#include <span>
#include <vector>

namespace Physics2D
{

class RigidBody;

// Writes the derivative of input at time into output. It may be called with
// input and output the same array, so it must read before it writes.
using Derivative = void (*)(float time, const float* input, float* output, RigidBody* body);

class ODESolver : public Core::Object
{
    friend struct Core::RecordFields;

public:
    using Sequence = Core::PooledVector<float>;

    ODESolver() = default;
    ODESolver(Derivative derivative, std::span<const float> initialState, RigidBody* body);
    ~ODESolver() override = default;

    void Save(Core::File& file) override;
    void Load(Core::File& file) override;
    const char* GetClassName() const override = 0;
    int GetSize() const override = 0;

    // One step of size h; advances the time by h.
    virtual void Step(float h) = 0;

    Sequence& GetState() { return state; }
    const Sequence& GetState() const { return state; }
    float GetTime() const { return time; }
    void SetDerivative(Derivative function) { derivative = function; }
    void SetBody(RigidBody* owner) { body = owner; }

protected:
    void Evaluate(float t, const float* input, float* output) const;
    // Makes every extra sequence as long as the state, after a load.
    static void MatchLength(Core::File& file, Sequence& sequence, std::size_t length);

    Derivative derivative = nullptr;
    Sequence state;
    Sequence work;
    float time = 0.0f;
    RigidBody* body = nullptr;
};

} // namespace Physics2D
