#pragma once

// Heun's method: an Euler predictor, then the mean of both slopes.

#include "Physics_ODESolver.h"

namespace Physics2D
{

class ODESolverHeun : public ODESolver
{
public:
    ODESolverHeun() = default;
    ODESolverHeun(Derivative derivative, const std::vector<float>& initialState, RigidBody* body);

    void Save(Core::File& file) override;
    void Load(Core::File& file) override;
    const char* GetClassName() const override { return "Physics2D::ODESolverHeun"; }
    int GetSize() const override { return static_cast<int>(sizeof(ODESolverHeun)); }
    void Step(float h) override;

    static Core::Object* Create();

private:
    std::vector<float> predictor;
};

} // namespace Physics2D
