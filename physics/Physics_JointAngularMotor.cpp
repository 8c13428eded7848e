/*
 * Asks the solver for a chosen difference in spin between two bodies through a single row, leaving
 * their positions free and needing no anchoring.
 */
#include "Physics_JointAngularMotor.h"

#include "Core_ClassRegistrar.h"
#include "Core_ScriptBinding.h"
#include "Physics_Stream.h"

namespace Physics2D
{

namespace
{
const Core::ClassRegistrar jointAngularMotorRegistrar("Physics2D::JointAngularMotor", &JointAngularMotor::Create);
}

JointAngularMotor::JointAngularMotor(float target, float torque)
    : targetAngularVelocity(target), maximumTorque(torque)
{
    rowCount = 1;
}

// A default motor has a row count of 0, so WriteRow drops its row until a count is loaded.
Core::Object* JointAngularMotor::Create()
{
    return MARROW_NEW JointAngularMotor();
}

void JointAngularMotor::PushToScript(lua_State* state)
{
    LuaBinding::PushObject(state, this, "JointAngularMotor");
}

void JointAngularMotor::FillRows()
{
    const float row[6] = {0.0f, 0.0f, 1.0f, 0.0f, 0.0f, -1.0f};
    // The row is met when body 1 turns faster than body 2 by the target: with a target of 2 and
    // body 2 at 1, body 1 belongs at 3. The bounds cap the effort in both directions.
    WriteRow(0, row, targetAngularVelocity, 0.0f, -maximumTorque, maximumTorque);
}

void JointAngularMotor::Save(Core::File& file)
{
    Joint::Save(file);
    file.WriteValue(targetAngularVelocity);
    file.WriteValue(maximumTorque);
}

void JointAngularMotor::Load(Core::File& file)
{
    Joint::Load(file);
    Stream::Read(file, targetAngularVelocity);
    Stream::Read(file, maximumTorque);
}

} // namespace Physics2D
