/*
 * Pins an anchor on one body to an anchor on the other with two rows, one along an axis that may
 * act as a spring and one across it, plus a third while the relative angle is at its limit.
 * UpdateAnchors moves the world anchors and axis into local coordinates; UpdateRowCount then
 * claims the rows of a pass, and FillRows rebuilds the world geometry and writes them. Both pass
 * methods test the limit with the same comparisons, which must stay alike or the limit row is
 * dropped or left unwritten.
 */
#include "Physics_JointNail.h"

#include "Core_ClassRegistrar.h"
#include "Core_ScriptBinding.h"
#include "Physics_PhysicsEngine.h"
#include "Physics_RigidBody.h"
#include "Physics_Stream.h"

#include <cmath>

namespace Physics2D
{

namespace
{
const Core::ClassRegistrar nailRegistrar("Physics2D::JointNail", &JointNail::Create);
const Core::ClassRegistrar hingeRegistrar("Physics2D::JointHinge", &JointHinge::Create);
const Core::ClassRegistrar springRegistrar("Physics2D::JointSpring", &JointSpring::Create);

// A limit counts as reached this close to it (degrees).
constexpr float LimitMargin = 0.01f;
} // namespace

JointNail::JointNail(const Math::Point2D& anchor, const Math::Vector2D& springAxis, float springStiffness,
                     float springDamping, float limit, float reduction)
    : worldAxis(springAxis), stiffness(springStiffness), damping(springDamping), angleLimit(limit),
      worldAnchor1(anchor), worldAnchor2(anchor)
{
    rowCount = 2;
    errorReduction = reduction;
}

Core::Object* JointNail::Create()
{
    return MARROW_NEW JointNail();
}

Core::Object* JointHinge::Create()
{
    return MARROW_NEW JointHinge();
}

Core::Object* JointSpring::Create()
{
    return MARROW_NEW JointSpring();
}

void JointNail::PushToScript(lua_State* state)
{
    LuaBinding::PushObject(state, this, "JointNail");
}

void JointHinge::PushToScript(lua_State* state)
{
    LuaBinding::PushObject(state, this, "JointHinge");
}

void JointSpring::PushToScript(lua_State* state)
{
    LuaBinding::PushObject(state, this, "JointSpring");
}

bool JointNail::IsAttachedToWorld() const
{
    const RigidBody* world = PhysicsEngine::GetStaticBody();
    return body1.Get() == world || body2.Get() == world;
}

// Both bodies must be set; the callers here check that first. fmod keeps the sign of its argument,
// so 370 gives 10 and -370 gives -10, while 350 stays 350.
float JointNail::GetRelativeAngle() const
{
    const float relative = body2->GetOrientation() - body1->GetOrientation();
    return std::fmod(relative - referenceAngle, 360.0f);
}

void JointNail::UpdateAnchors()
{
    if (body1 == nullptr || body2 == nullptr)
        return;
    // With the static body on either side the axis stays in world axes; otherwise it turns with
    // body 1. FillRows makes the same choice, so the two must change together.
    localAxis = IsAttachedToWorld() ? worldAxis : Math::TransformVector(body1->GetInverseMatrix(), worldAxis);
    localAxis.Normalize();
    localAnchor1 = Math::TransformPoint(body1->GetInverseMatrix(), worldAnchor1);
    localAnchor2 = Math::TransformPoint(body2->GetInverseMatrix(), worldAnchor2);
    referenceAngle = body2->GetOrientation() - body1->GetOrientation();
}

void JointNail::UpdateRowCount()
{
    rowsThisPass = rowCount;
    if (body1 == nullptr || body2 == nullptr)
        return;
    const float a = GetRelativeAngle();
    // With a limit of 30 the extra row is claimed below -29.99 or above 29.99. With a limit of 0
    // one of the two tests holds at every angle.
    if (a < LimitMargin - angleLimit || a > angleLimit - LimitMargin)
        rowsThisPass = rowCount + 1;
}

void JointNail::FillRows()
{
    if (body1 == nullptr || body2 == nullptr)
        return;
    const float inverseStep = PhysicsEngine::GetSimulationInverseStep();
    const float step = PhysicsEngine::GetSimulationStep();
    const float infinity = PhysicsEngine::GetPlusInfinity();

    // Refreshing the world axis and anchors here lets a later UpdateAnchors start from where the
    // joint is now, not from where it was made.
    worldAxis = IsAttachedToWorld() ? localAxis : Math::TransformVector(body1->GetRotationMatrix(), localAxis);
    axis = worldAxis;
    normal = Math::Vector2D(-axis.y, axis.x);
    worldAnchor1 = Math::TransformPoint(body1->GetMatrix(), localAnchor1);
    worldAnchor2 = Math::TransformPoint(body2->GetMatrix(), localAnchor2);
    leverArm1 = worldAnchor1 - body1->GetCenterOfMass();
    leverArm2 = worldAnchor2 - body2->GetCenterOfMass();

    const float a = GetRelativeAngle();
    bool limitActive = false;
    bool lowerLimit = false;
    float angleError = 0.0f;
    if (a < LimitMargin - angleLimit)
    {
        limitActive = lowerLimit = true;
        // At -31 with a limit of 30 the error is -1; the negative target makes body 2 turn ahead
        // of body 1, which brings the angle back up.
        angleError = a + angleLimit;
    }
    else if (a > angleLimit - LimitMargin)
    {
        limitActive = true;
        angleError = a - angleLimit;
    }

    const float k = inverseStep * errorReduction;
    float axisFactor = k;
    float axisSoftness = 0.0f;
    if (stiffness != 0.0f)
    {
        // Spring and damper become one soft row: with step 0.02, stiffness 100 and damping 2, s is
        // 2, the factor is 50 * 2 / 4 = 25 and the softness 0.25. Testing the stiffness first also
        // avoids 0 / 0 when the damping is 0 as well.
        const float s = step * stiffness;
        axisFactor = inverseStep * s / (s + damping);
        axisSoftness = 1.0f / (s + damping);
    }

    const Math::Vector2D& u = axis;
    const Math::Vector2D& p = normal;
    const float axisRow[6] = {u.x, u.y, Cross(leverArm1, u), -u.x, -u.y, -Cross(leverArm2, u)};
    const float normalRow[6] = {p.x, p.y, Cross(leverArm1, p), -p.x, -p.y, -Cross(leverArm2, p)};
    const float limitRow[6] = {0.0f, 0.0f, 1.0f, 0.0f, 0.0f, -1.0f};

    // From here leverArm1 holds the gap between the anchors, so the rows above, which need the
    // real lever arm, must be built first.
    leverArm1 = worldAnchor2 - worldAnchor1;
    const Math::Vector2D& d = leverArm1;
    WriteRow(0, axisRow, Math::Dot(d, u) * axisFactor, axisSoftness, -infinity, infinity);
    WriteRow(1, normalRow, Math::Dot(d, p) * k, 0.0f, -infinity, infinity);
    if (limitActive)
    {
        const float target = k * angleError * RigidBody::RadiansPerDegree;
        // The one-sided bounds let the limit push the angle back inside its range but not pull it
        // towards the limit.
        WriteRow(2, limitRow, target, 0.0f, lowerLimit ? -infinity : 0.0f, lowerLimit ? 0.0f : infinity);
    }
}

void JointNail::Save(Core::File& file)
{
    Joint::Save(file);
    for (const Math::Vector2D* v : {&axis, &normal, &localAxis, &worldAxis})
        v->Save(file);
    file.WriteValue(stiffness);
    file.WriteValue(damping);
    file.WriteValue(angleLimit);
    localAnchor1.Save(file);
    localAnchor2.Save(file);
    worldAnchor1.Save(file);
    worldAnchor2.Save(file);
    leverArm1.Save(file);
    leverArm2.Save(file);
    file.WriteValue(referenceAngle);
}

void JointNail::Load(Core::File& file)
{
    Joint::Load(file);
    for (Math::Vector2D* v : {&axis, &normal, &localAxis, &worldAxis})
        v->Load(file);
    Stream::Read(file, stiffness);
    Stream::Read(file, damping);
    Stream::Read(file, angleLimit);
    localAnchor1.Load(file);
    localAnchor2.Load(file);
    worldAnchor1.Load(file);
    worldAnchor2.Load(file);
    leverArm1.Load(file);
    leverArm2.Load(file);
    Stream::Read(file, referenceAngle);
}

} // namespace Physics2D
