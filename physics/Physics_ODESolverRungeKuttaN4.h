/*
 * Declares an ODESolver that holds four slope sequences beside the inherited state and overrides
 * Step, Save and Load to use them.
 */
#pragma once

// Classical fourth-order Runge-Kutta.

#include "Core_RecordFields.h"
#include "Physics_ODESolver.h"

namespace Physics2D
{

class ODESolverRungeKuttaN4 : public ODESolver
{
    friend struct Core::RecordFields;

public:
    ODESolverRungeKuttaN4() = default;
    ODESolverRungeKuttaN4(Derivative derivative, std::span<const float> initialState, RigidBody* body);
    ODESolverRungeKuttaN4(Derivative derivative, std::initializer_list<float> initialState, RigidBody* body)
        : ODESolverRungeKuttaN4(derivative, std::span<const float>(initialState.begin(), initialState.size()), body)
    {
    }

    void Save(Core::File& file) override;
    void Load(Core::File& file) override;
    const char* GetClassName() const override { return "Physics2D::ODESolverRungeKuttaN4"; }
    int GetSize() const override { return static_cast<int>(sizeof(ODESolverRungeKuttaN4)); }
    void Step(float h) override;

    static Core::Object* Create();

private:
    // During a step k2 to k4 each hold a trial state first, then the slope found there; Step
    // refills all four before reading them, so none carries over.
    Sequence k1, k2, k3, k4;
};

} // namespace Physics2D
