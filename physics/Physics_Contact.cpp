/*
 * Turns a collision into two solver rows and measures the overlap left once the bodies have moved.
 * UpdateAnchors records each body's travel since impact; FillRows uses it to place the contact
 * point on each body, writes the normal and friction rows, and stores both points in body
 * coordinates. UpdatePenetration carries those points through the bodies' current matrices. They
 * run in that order, since each reads fields the previous one left.
 */
#include "Physics_Contact.h"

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
const Core::ClassRegistrar contactRegistrar("Physics2D::Contact", &Contact::Create);
} // namespace

Contact::Contact() = default;

Contact::Contact(const Math::Point2D& point, const Math::Vector2D& contactNormal, const Math::Point2D& a,
                 const Math::Point2D& b, float depth, float bounce, float grip, uint8_t flagValue)
    : contactPoint(point), normal(contactNormal), positionA(a), positionB(b), penetration(depth),
      restitution(bounce), friction(grip), contactFlag(flagValue)
{
    type = ContactType;
    rowCount = RowCount;
    flag = 1;
    // Must come before the tangent, which is the normal turned a quarter counter-clockwise and
    // shares its length: (0, 1) gives (-1, 0).
    normal.Normalize();
    tangent = Math::Vector2D(-normal.y, normal.x);
}

Core::Object* Contact::Create()
{
    return MARROW_NEW Contact();
}

void Contact::PushToScript(lua_State* state)
{
    LuaBinding::PushObject(state, this, "Contact");
}

void Contact::UpdateAnchors()
{
    if (body1 == nullptr || body2 == nullptr)
        return;
    displacement1 = body1->GetPosition() - positionA;
    displacement2 = body2->GetPosition() - positionB;
}

void Contact::FillRows()
{
    if (body1 == nullptr || body2 == nullptr)
        return;
    // Both points start from the one contact point, so they differ by displacement2 -
    // displacement1, which UpdatePenetration later takes as the earlier separation.
    worldPoint1 = contactPoint + displacement1;
    worldPoint2 = contactPoint + displacement2;
    leverArm1 = worldPoint1 - body1->GetCenterOfMass();
    leverArm2 = worldPoint2 - body2->GetCenterOfMass();
    localPoint1 = Math::TransformPoint(body1->GetInverseMatrix(), worldPoint1);
    localPoint2 = Math::TransformPoint(body2->GetInverseMatrix(), worldPoint2);

    const Math::Vector2D& n = normal;
    const Math::Vector2D& t = tangent;
    const float normalRow[6] = {n.x, n.y, Cross(leverArm1, n), -n.x, -n.y, -Cross(leverArm2, n)};
    const float tangentRow[6] = {t.x, t.y, Cross(leverArm1, t), -t.x, -t.y, -Cross(leverArm2, t)};

    // The angular entries of a row are speeds per radian per second, while the bodies keep degrees
    // per second.
    const float w1 = body1->GetAngularVelocity() * RigidBody::RadiansPerDegree;
    const float w2 = body2->GetAngularVelocity() * RigidBody::RadiansPerDegree;
    const Math::Vector2D& v1 = body1->GetVelocity();
    const Math::Vector2D& v2 = body2->GetVelocity();
    const float vn = normalRow[0] * v1.x + normalRow[1] * v1.y + normalRow[2] * w1 + normalRow[3] * v2.x +
                     normalRow[4] * v2.y + normalRow[5] * w2;

    // The correction pass asks for the speed that clears the penetration in one step: depth 0.01
    // at inverse step 60 gives 0.6. Otherwise vn is negative on approach, so vn = -4 with
    // restitution 0.5 gives a target of 2, moving apart.
    const float normalTarget = ConstraintSolver::GetCorrectionFlag() != 0
                                   ? PhysicsEngine::GetSimulationInverseStep() * penetration
                                   : -restitution * vn;
    const float infinity = PhysicsEngine::GetPlusInfinity();
    // The lower bound of 0 lets the normal row push the bodies apart but never pull them together.
    WriteRow(0, normalRow, normalTarget, 0.0f, 0.0f, infinity);
    WriteRow(1, tangentRow, 0.0f, 0.0f, -friction, friction);
    // The link makes the friction limits follow row 0: a normal multiplier of 10 with coefficient
    // 0.3 allows -3 to 3.
    LinkRow(1, 0, std::fabs(friction));
}

float Contact::UpdatePenetration()
{
    if (body1 == nullptr || body2 == nullptr)
        return 0.0f;
    currentPoint1 = Math::TransformPoint(body1->GetMatrix(), localPoint1);
    currentPoint2 = Math::TransformPoint(body2->GetMatrix(), localPoint2);
    separationNow = currentPoint2 - currentPoint1;
    separationThen = worldPoint2 - worldPoint1;
    // Zero when the separation has reversed, and also when either separation is zero, as when both
    // bodies had moved equally; the negated test catches NaN too.
    if (!(Math::Dot(separationThen, separationNow) > 0.0f))
        return 0.0f;
    // Body 1 lies on the side the normal points to, so body 2's point being ahead along it means
    // overlap: normal (0, 1) and separation (0, 0.02) give 0.02.
    const float depth = Math::Dot(separationNow, normal);
    return depth >= 0.0f ? depth : 0.0f;
}

namespace
{
// A braced list needs a single element type, so points are converted to the vector pointers they
// are listed with.
template <class V>
Math::Vector2D* AsVector(V& value)
{
    return static_cast<Math::Vector2D*>(&value);
}
} // namespace

void Contact::Save(Core::File& file)
{
    Joint::Save(file);
    for (Math::Vector2D* v : {AsVector(contactPoint), &normal, &tangent, AsVector(positionA), AsVector(positionB),
                              &displacement1, &displacement2, &separationThen, &separationNow, &spareVector})
        v->Save(file);
    file.WriteValue(spareValues[0]);
    file.WriteValue(spareValues[1]);
    for (Math::Vector2D* v : {AsVector(localPoint1), AsVector(localPoint2), AsVector(worldPoint1), AsVector(worldPoint2),
                              AsVector(currentPoint1), AsVector(currentPoint2), &leverArm1, &leverArm2})
        v->Save(file);
    file.WriteValue(penetration);
    file.WriteValue(restitution);
    file.WriteValue(friction);
    file.WriteValue(contactFlag);
}

// Reads must match Save in order and type, as the values carry no labels.
void Contact::Load(Core::File& file)
{
    Joint::Load(file);
    for (Math::Vector2D* v : {AsVector(contactPoint), &normal, &tangent, AsVector(positionA), AsVector(positionB),
                              &displacement1, &displacement2, &separationThen, &separationNow, &spareVector})
        v->Load(file);
    Stream::Read(file, spareValues[0]);
    Stream::Read(file, spareValues[1]);
    for (Math::Vector2D* v : {AsVector(localPoint1), AsVector(localPoint2), AsVector(worldPoint1), AsVector(worldPoint2),
                              AsVector(currentPoint1), AsVector(currentPoint2), &leverArm1, &leverArm2})
        v->Load(file);
    Stream::Read(file, penetration);
    Stream::Read(file, restitution);
    Stream::Read(file, friction);
    Stream::Read(file, contactFlag);
}

} // namespace Physics2D
