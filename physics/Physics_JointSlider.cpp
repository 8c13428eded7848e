/*
 * Locks the angle between two bodies and their offset across an axis carried by body 1, while
 * travel along that axis gets no row. UpdateAnchors records the axis, centre offset and angle as
 * the pose to keep; FillRows measures the drift from it and writes an angle row and a side row.
 * Anchoring or loading has to come before the first fill.
 */
#include "Physics_JointSlider.h"

#include "Core_ClassRegistrar.h"
#include "Core_ScriptBinding.h"
#include "Physics_PhysicsEngine.h"
#include "Physics_RigidBody.h"
#include "Physics_Stream.h"

namespace Physics2D
{

namespace
{
const Core::ClassRegistrar jointSliderRegistrar("Physics2D::JointSlider", &JointSlider::Create);
}

JointSlider::JointSlider(const Math::Vector2D& axis, float reduction) : worldAxis(axis)
{
    rowCount = 2;
    errorReduction = reduction;
}

Core::Object* JointSlider::Create()
{
    return MARROW_NEW JointSlider();
}

void JointSlider::PushToScript(lua_State* state)
{
    LuaBinding::PushObject(state, this, "JointSlider");
}

void JointSlider::UpdateAnchors()
{
    if (body1 == nullptr || body2 == nullptr)
        return;
    localAxis = Math::TransformVector(body1->GetInverseMatrix(), worldAxis);
    // The side row's normal is built from this axis, so a length other than 1 would scale that row
    // and its error.
    localAxis.Normalize();
    centerOffset = body2->GetCenterOfMass() - body1->GetCenterOfMass();
    localOffset = Math::TransformVector(body1->GetInverseMatrix(), centerOffset);
    referenceAngle = body2->GetOrientation() - body1->GetOrientation();
}

void JointSlider::FillRows()
{
    if (body1 == nullptr || body2 == nullptr)
        return;
    const float inverseStep = PhysicsEngine::GetSimulationInverseStep();
    const float infinity = PhysicsEngine::GetPlusInfinity();

    const Math::Vector2D h = (body2->GetCenterOfMass() - body1->GetCenterOfMass()) * 0.5f;
    // The current axis stays in the world-axis field, so that anchoring again
    // (after a body left the engine) keeps the sliding direction.
    worldAxis = Math::TransformVector(body1->GetRotationMatrix(), localAxis);
    const Math::Vector2D n(-worldAxis.y, worldAxis.x);
    const float hn = Cross(h, n);
    const float angleRow[6] = {0.0f, 0.0f, 1.0f, 0.0f, 0.0f, -1.0f};
    // The row compares the bodies at the midpoint of their centres, where the lever arms are h and
    // -h; for body 2 the two minus signs cancel, so hn appears twice. For axis (1, 0) and centres
    // 4 apart along it, h is (2, 0), n is (0, 1) and hn is 2.
    const float sideRow[6] = {n.x, n.y, hn, -n.x, -n.y, hn};

    const float k = inverseStep * errorReduction;
    centerOffset = h * 2.0f;
    const float angleError = body2->GetOrientation() - body1->GetOrientation() - referenceAngle;
    error = centerOffset - Math::TransformVector(body1->GetMatrix(), localOffset);

    WriteRow(0, angleRow, angleError * k * RigidBody::RadiansPerDegree, 0.0f, -infinity, infinity);
    // Only the part of the error across the axis counts: with n at (0, 1), an error of (3, 0.1)
    // gives 0.1, and the 3 is free travel.
    WriteRow(1, sideRow, k * Math::Dot(n, error), 0.0f, -infinity, infinity);
}

void JointSlider::Save(Core::File& file)
{
    Joint::Save(file);
    for (const Math::Vector2D* v : {&localAxis, &worldAxis, &localOffset, &centerOffset, &error})
        v->Save(file);
    file.WriteValue(referenceAngle);
}

void JointSlider::Load(Core::File& file)
{
    Joint::Load(file);
    for (Math::Vector2D* v : {&localAxis, &worldAxis, &localOffset, &centerOffset, &error})
        v->Load(file);
    Stream::Read(file, referenceAngle);
}

} // namespace Physics2D
