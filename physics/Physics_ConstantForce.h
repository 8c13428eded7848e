#pragma once

// A force of fixed vector and no torque, such as a short push.

#include "Physics_Force.h"

namespace Physics2D
{

class ConstantForce : public Force
{
public:
    ConstantForce() = default;
    ConstantForce(const Math::Vector2D& vector, float timeToLive);

    void PushToScript(lua_State* state) override;
    Core::Object* Clone() const override;
    const char* GetClassName() const override { return "Physics2D::ConstantForce"; }
    int GetSize() const override { return static_cast<int>(sizeof(ConstantForce)); }
    void Evaluate(float dt) override;

    static Core::Object* Create();
};

} // namespace Physics2D
