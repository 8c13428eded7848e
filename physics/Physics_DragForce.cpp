/*
 * Opposes a body's motion with a force and a torque proportional to its linear and angular
 * velocities, recomputed at each Evaluate.
 */
#include "Physics_DragForce.h"

#include "Core_ClassRegistrar.h"
#include "Core_ScriptBinding.h"
#include "Physics_RigidBody.h"
#include "Physics_Stream.h"

namespace Physics2D
{

namespace
{
const Core::ClassRegistrar dragForceRegistrar("Physics2D::DragForce", &DragForce::Create);
}

// A time to live of 0 keeps the drag from ever expiring.
DragForce::DragForce() : Force(Math::Point2D(0.0f, 0.0f), Math::Vector2D(0.0f, 0.0f), 0.0f)
{
}

DragForce::DragForce(float linear, float angular) : DragForce()
{
    linearCoefficient = linear;
    angularCoefficient = angular;
}

Core::Object* DragForce::Create()
{
    return MARROW_NEW DragForce();
}

void DragForce::PushToScript(lua_State* state)
{
    LuaBinding::PushObject(state, this, "DragForce");
}

// The copy keeps the coefficients and the clock but has no body, because Force's copy constructor
// leaves it null.
Core::Object* DragForce::Clone() const
{
    return MARROW_NEW DragForce(*this);
}

// Ignores the time step. Velocity (3, -4) with coefficient 0.5 gives force (-1.5, 2); without a
// body the previous results stay.
void DragForce::Evaluate(float)
{
    if (body == nullptr)
        return;
    const Math::Vector2D& velocity = body->GetVelocity();
    evaluatedForce = Math::Vector2D(-velocity.x * linearCoefficient, -velocity.y * linearCoefficient);
    evaluatedTorque = -body->GetAngularVelocity() * angularCoefficient;
}

void DragForce::Save(Core::File& file)
{
    Force::Save(file);
    file.WriteValue(linearCoefficient);
    file.WriteValue(angularCoefficient);
}

void DragForce::Load(Core::File& file)
{
    Force::Load(file);
    Stream::Read(file, linearCoefficient);
    Stream::Read(file, angularCoefficient);
}

} // namespace Physics2D
