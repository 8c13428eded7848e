/*
 * Keeps a force's application point fixed to its body and times its life. Initialize stores the
 * point in body coordinates, and Update maps it back before calling the derived Evaluate, which
 * can therefore rely on a current position and lever arm.
 */
#include "Physics_Force.h"

#include "Core_ScriptBinding.h"
#include "Physics_RigidBody.h"
#include "Physics_Stream.h"

#include "Math_Matrix3x3.h"

namespace Physics2D
{

Force::Force(const Math::Point2D& where, const Math::Vector2D& value, float lifetime)
    : position(where), vector(value), timeToLive(lifetime)
{
}

Force::Force(const Force& other)
    : Core::Object(other), position(other.position), vector(other.vector), time(other.time),
      timeToLive(other.timeToLive)
{
}

void Force::PushToScript(lua_State* state)
{
    LuaBinding::PushObject(state, this, "Force");
}

void Force::Initialize(RigidBody* owner)
{
    body = owner;
    localPoint = body != nullptr ? Math::TransformPoint(body->GetInverseMatrix(), position) : position;
}

bool Force::Update(float dt)
{
    time += dt;
    if (body != nullptr)
    {
        // Overwrites position, so a point given to SetPosition on an attached force lasts only if
        // Initialize takes it again.
        position = Math::TransformPoint(body->GetMatrix(), localPoint);
        leverArm = position - body->GetCenterOfMass();
    }
    Evaluate(dt);
    // Expiry is tested after evaluating, so the last step still yields a force: with time to live
    // 0.5 and steps of 0.25, the second call returns false.
    return timeToLive <= 0.0f || timeToLive > time;
}

void Force::Save(Core::File& file)
{
    position.Save(file);
    vector.Save(file);
    localPoint.Save(file);
    leverArm.Save(file);
    file.WriteValue(time);
    file.WriteValue(timeToLive);
    evaluatedForce.Save(file);
    file.WriteValue(evaluatedTorque);
}

void Force::Load(Core::File& file)
{
    position.Load(file);
    vector.Load(file);
    localPoint.Load(file);
    leverArm.Load(file);
    Stream::Read(file, time);
    Stream::Read(file, timeToLive);
    evaluatedForce.Load(file);
    Stream::Read(file, evaluatedTorque);
}

} // namespace Physics2D
