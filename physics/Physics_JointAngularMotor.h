#pragma once

// The angular motor: drives the relative angular velocity (body 1 minus
// body 2, radians per second) towards a target within a torque bound.

#include "Core_RecordFields.h"
#include "Physics_Joint.h"

namespace Physics2D
{

class JointAngularMotor : public Joint
{
    friend struct Core::RecordFields;

public:
    JointAngularMotor() = default;
    // A motor ready to attach, one row.
    JointAngularMotor(float targetAngularVelocity, float maximumTorque);

    void PushToScript(lua_State* state) override;
    void Save(Core::File& file) override;
    void Load(Core::File& file) override;
    const char* GetClassName() const override { return "Physics2D::JointAngularMotor"; }
    int GetSize() const override { return static_cast<int>(sizeof(JointAngularMotor)); }

    void FillRows() override;
    uint32_t GetMaximumRowCount() const override { return 1; }

    static Core::Object* Create();

private:
    float targetAngularVelocity = 0.0f;
    float maximumTorque = 0.0f;
};

} // namespace Physics2D
