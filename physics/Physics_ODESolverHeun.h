/*
 * Declares an ODESolver that keeps one extra sequence beside the inherited state and overrides
 * Step, Save and Load to go with it.
 */
#pragma once

// Heun's method: an Euler predictor, then the mean of both slopes.

#include "Core_RecordFields.h"
#include "Physics_ODESolver.h"

namespace Physics2D
{

class ODESolverHeun : public ODESolver
{
    friend struct Core::RecordFields;

public:
    ODESolverHeun() = default;
    ODESolverHeun(Derivative derivative, std::span<const float> initialState, RigidBody* body);
    // The span only borrows the list's elements, which live at least until the constructor call
    // ends, so the delegated constructor can still read them.
    ODESolverHeun(Derivative derivative, std::initializer_list<float> initialState, RigidBody* body)
        : ODESolverHeun(derivative, std::span<const float>(initialState.begin(), initialState.size()), body)
    {
    }

    void Save(Core::File& file) override;
    void Load(Core::File& file) override;
    const char* GetClassName() const override { return "Physics2D::ODESolverHeun"; }
    int GetSize() const override { return static_cast<int>(sizeof(ODESolverHeun)); }
    void Step(float h) override;

    static Core::Object* Create();

private:
    Sequence predictor;
};

} // namespace Physics2D
