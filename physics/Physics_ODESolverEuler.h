/*
 * An integrator that needs one derivative evaluation per step and no storage beyond the base
 * class's two sequences.
 */
#pragma once

// Explicit Euler: y += h * f(t, y).

#include "Physics_ODESolver.h"

namespace Physics2D
{

class ODESolverEuler : public ODESolver
{
public:
    ODESolverEuler() = default;
    ODESolverEuler(Derivative derivative, std::span<const float> initialState, RigidBody* body);
    // Lets a caller pass a braced list. The span views that list just during the call, which is
    // enough because the base copies the values.
    ODESolverEuler(Derivative derivative, std::initializer_list<float> initialState, RigidBody* body)
        : ODESolverEuler(derivative, std::span<const float>(initialState.begin(), initialState.size()), body)
    {
    }

    const char* GetClassName() const override { return "Physics2D::ODESolverEuler"; }
    int GetSize() const override { return static_cast<int>(sizeof(ODESolverEuler)); }
    void Step(float h) override;

    static Core::Object* Create();
};

} // namespace Physics2D
