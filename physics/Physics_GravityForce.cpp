/*
 * Pulls a body along a stored direction with a force proportional to its mass, without torque.
 * Evaluate leaves its result in the evaluated fields of the base class, and Save and Load put the
 * direction and magnitude after the base's own record.
 */
#include "Physics_GravityForce.h"

#include "Core_ClassRegistrar.h"
#include "Core_ScriptBinding.h"
#include "Physics_RigidBody.h"
#include "Physics_Stream.h"

namespace Physics2D
{

namespace
{
const Core::ClassRegistrar gravityForceRegistrar("Physics2D::GravityForce", &GravityForce::Create);
}

GravityForce::GravityForce(const Math::Vector2D& towards, float strength)
    : Force(Math::Point2D(0.0f, 0.0f), Math::Vector2D(0.0f, 0.0f), 0.0f), direction(towards), magnitude(strength)
{
    direction.Normalize();
}

Core::Object* GravityForce::Create()
{
    return MARROW_NEW GravityForce(Math::Vector2D(0.0f, -1.0f), 9.8f);
}

void GravityForce::PushToScript(lua_State* state)
{
    LuaBinding::PushObject(state, this, "GravityForce");
}

Core::Object* GravityForce::Clone() const
{
    return MARROW_NEW GravityForce(*this);
}

void GravityForce::Evaluate(float)
{
    if (body == nullptr)
        return;
    // The mass is read at each evaluation, so a changed mass counts from the next one. With
    // Create's values and a mass of 2 the force is (0, -19.6).
    const float mass = body->GetMassProperties().GetMass();
    evaluatedForce = Math::Vector2D(mass * direction.x * magnitude, mass * direction.y * magnitude);
    evaluatedTorque = 0.0f;
}

void GravityForce::Save(Core::File& file)
{
    Force::Save(file);
    direction.Save(file);
    file.WriteValue(magnitude);
}

void GravityForce::Load(Core::File& file)
{
    // Reads in the order Save wrote: base record, direction, magnitude.
    Force::Load(file);
    direction.Load(file);
    Stream::Read(file, magnitude);
}

} // namespace Physics2D
