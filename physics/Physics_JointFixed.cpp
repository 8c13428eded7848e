/*
 * Holds two bodies in the relative pose they had when anchored. UpdateAnchors stores the offset
 * between the centres in body 1's coordinates and the angle between the bodies; FillRows then
 * measures the drift from that pose and turns it into target velocities for three rows. Anchoring
 * or loading must come first, or the drift is measured against a pose that was never recorded.
 */
#include "Physics_JointFixed.h"

#include "Core_ClassRegistrar.h"
#include "Core_ScriptBinding.h"
#include "Physics_PhysicsEngine.h"
#include "Physics_RigidBody.h"
#include "Physics_Stream.h"

#include <algorithm>

namespace Physics2D
{

namespace
{
const Core::ClassRegistrar jointFixedRegistrar("Physics2D::JointFixed", &JointFixed::Create);
}

JointFixed::JointFixed(float reduction)
{
    errorReduction = std::clamp(reduction, 0.0f, 1.0f);
    type = FixedType;
    rowCount = 3;
    flag = 0;
}

Core::Object* JointFixed::Create()
{
    return MARROW_NEW JointFixed(0.7f);
}

void JointFixed::PushToScript(lua_State* state)
{
    LuaBinding::PushObject(state, this, "JointFixed");
}

void JointFixed::UpdateAnchors()
{
    if (body1 == nullptr || body2 == nullptr)
        return;
    // centerOffset is in world axes and has to be fresh before the next line turns it into body
    // 1's coordinates.
    centerOffset = body2->GetCenterOfMass() - body1->GetCenterOfMass();
    localOffset = Math::TransformVector(body1->GetInverseMatrix(), centerOffset);
    referenceAngle = body2->GetOrientation() - body1->GetOrientation();
}

void JointFixed::FillRows()
{
    if (body1 == nullptr || body2 == nullptr)
        return;
    const float inverseStep = PhysicsEngine::GetSimulationInverseStep();
    const float infinity = PhysicsEngine::GetPlusInfinity();

    const Math::Vector2D r = Math::TransformVector(body1->GetRotationMatrix(), localOffset);
    const float rowX[6] = {1.0f, 0.0f, 0.0f, -1.0f, 0.0f, -r.y};
    const float rowY[6] = {0.0f, 1.0f, 0.0f, 0.0f, -1.0f, r.x};
    const float rowAngle[6] = {0.0f, 0.0f, 1.0f, 0.0f, 0.0f, -1.0f};

    // Turns an error into the velocity that removes part of it in one step: with 0.7 and 50 steps
    // a second k is 35, so a drift of 0.1 asks for 3.5 and closes 0.07.
    const float k = inverseStep * errorReduction;
    centerOffset = body2->GetCenterOfMass() - body1->GetCenterOfMass();
    // rotatedOffset holds the drift: the present offset minus the anchored one as body 1 now
    // carries it.
    rotatedOffset = centerOffset - Math::TransformVector(body1->GetMatrix(), localOffset);
    const float angleError = body2->GetOrientation() - body1->GetOrientation() - referenceAngle;

    WriteRow(0, rowX, rotatedOffset.x * k, 0.0f, -infinity, infinity);
    WriteRow(1, rowY, rotatedOffset.y * k, 0.0f, -infinity, infinity);
    // Orientations are in degrees, but the row's target is in radians per second.
    WriteRow(2, rowAngle, angleError * k * RigidBody::RadiansPerDegree, 0.0f, -infinity, infinity);
}

void JointFixed::Save(Core::File& file)
{
    Joint::Save(file);
    for (const Math::Vector2D* v : {&localOffset, &centerOffset, &rotatedOffset})
        v->Save(file);
    file.WriteValue(referenceAngle);
}

void JointFixed::Load(Core::File& file)
{
    Joint::Load(file);
    for (Math::Vector2D* v : {&localOffset, &centerOffset, &rotatedOffset})
        v->Load(file);
    Stream::Read(file, referenceAngle);
}

} // namespace Physics2D
