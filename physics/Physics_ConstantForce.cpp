/*
 * Registers a force that can be created by its class name and that yields its stored vector,
 * without torque, whenever it is evaluated.
 */
#include "Physics_ConstantForce.h"

#include "Core_ClassRegistrar.h"
#include "Core_ScriptBinding.h"

namespace Physics2D
{

namespace
{
const Core::ClassRegistrar constantForceRegistrar("Physics2D::ConstantForce", &ConstantForce::Create);
}

ConstantForce::ConstantForce(const Math::Vector2D& value, float lifetime)
    : Force(Math::Point2D(0.0f, 0.0f), value, lifetime)
{
}

Core::Object* ConstantForce::Create()
{
    return MARROW_NEW ConstantForce();
}

void ConstantForce::PushToScript(lua_State* state)
{
    LuaBinding::PushObject(state, this, "ConstantForce");
}

Core::Object* ConstantForce::Clone() const
{
    return MARROW_NEW ConstantForce(*this);
}

void ConstantForce::Evaluate(float)
{
    // The step length plays no part: a vector of (3, 0) gives (3, 0) for any dt.
    evaluatedForce = vector;
    evaluatedTorque = 0.0f;
}

} // namespace Physics2D
