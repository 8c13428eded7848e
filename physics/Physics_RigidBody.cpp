/*
 * Keeps a body's motion state and carries it through a time step. ApplyForces fills the force and
 * torque sums; Integrate steps the velocity solver, whose derivative reads those sums, then the
 * pose solver, whose derivative reads the new velocity; UpdateMatrices then rebuilds the cached
 * matrices and calls the owner back. Velocity and pose are held twice, in the body and in the
 * solvers' states, so the setters write both. Save and Load depend on one common field order.
 */
#include "Physics_RigidBody.h"

#include "Core_ClassRegistrar.h"
#include "Core_ScriptBinding.h"
#include "Physics_ODESolverEuler.h"
#include "Physics_ODESolverHeun.h"
#include "Physics_ODESolverRungeKuttaN4.h"
#include "Physics_PhysicsEngine.h"
#include "Physics_Stream.h"

#include <cmath>

namespace Physics2D
{

namespace
{
// The name has to equal what GetClassName returns, as it ties a stored class name to Create.
const Core::ClassRegistrar rigidBodyRegistrar("Physics2D::RigidBody", &RigidBody::Create);

// A limit the clamp of Integrate can work with: a negative one would force
// every body to spin at it, a NaN let every speed through.
bool IsAngularSpeedLimit(float value)
{
    return value >= 0.0f && std::isfinite(value);
}

// Zeroes a velocity component the solver left at rounding-noise size.
float DropTiny(float value, float epsilon)
{
    return std::fabs(value) <= epsilon ? 0.0f : value;
}
} // namespace

Core::ProcessValue<float> RigidBody::maximumAngularSpeed("Physics2D::RigidBody maximum angular speed", 6.2831855f);

float RigidBody::GetMaximumAngularSpeed()
{
    return maximumAngularSpeed;
}

void RigidBody::SetMaximumAngularSpeed(float value)
{
    if (IsAngularSpeedLimit(value))
        maximumAngularSpeed = value;
}

// Both integrators stay null although the kind reads as Euler, so Integrate returns 0 until Load
// supplies them.
RigidBody::RigidBody() = default;

RigidBody::RigidBody(const MassProperties& properties, uint32_t kind, BodyCallback onTransform,
                     BodyCallback onCorrection, void* word)
    : massProperties(properties), integratorKind(kind), transformCallback(onTransform),
      correctionCallback(onCorrection), userData(word)
{
    forces.SetBody(this);
    CreateIntegrators(kind);
}

RigidBody::RigidBody(const RigidBody& source, void* word)
    : Core::Object(source), massProperties(source.massProperties), integratorKind(source.integratorKind),
      velocity(source.velocity), angularVelocity(source.angularVelocity), position(source.position),
      orientation(source.orientation), transformCallback(source.transformCallback),
      correctionCallback(source.correctionCallback), releaseCallback(source.releaseCallback), userData(word)
{
    forces.SetBody(this);
    // Needs the copied velocity and pose, from which the new solvers start. The matrices and force
    // sums are not copied; the matrices wait for the next rebuild.
    CreateIntegrators(integratorKind);
    const Forces& sourceForces = source.forces;
    for (uint32_t index = 0; index < sourceForces.GetSlotCount(); ++index)
    {
        // A force kind's Clone is a game's code: the force is held through it.
        const Core::SmartPtr<Force> force = sourceForces.GetForce(index);
        // Slots can be empty, so an index below the slot count may still give null.
        if (force == nullptr)
            continue;
        Core::SmartPtr<Force> copy(dynamic_cast<Force*>(force->Clone()));
        if (copy == nullptr)
            continue;
        // The copy goes straight into the list, past RigidBody::AddForce, so that method's rule
        // against negative times is applied here too.
        if (copy->GetTimeToLive() < 0.0f)
            copy->SetTimeToLive(0.0f);
        forces.AddForce(copy);
    }
}

RigidBody::~RigidBody() = default;

Core::Object* RigidBody::Create()
{
    return MARROW_NEW RigidBody();
}

void RigidBody::PushToScript(lua_State* state)
{
    // The same type name is used by RegisterTables and ToRigidBody; the three have to agree.
    LuaBinding::PushObject(state, this, "RigidBody");
}

void RigidBody::CreateIntegrators(uint32_t kind)
{
    // The order of the three values is fixed: the derivatives, the setters and Integrate all use 0
    // and 1 for x and y and 2 for the angle.
    const float velocityState[] = {velocity.x, velocity.y, angularVelocity};
    const float poseState[] = {position.x, position.y, orientation};
    switch (kind)
    {
    case NoIntegratorKind:
        // A body without integrators keeps its pose; see Integrate.
        velocitySolver = nullptr;
        positionSolver = nullptr;
        break;
    case HeunKind:
        velocitySolver = MARROW_NEW ODESolverHeun(&VelocityDerivative, velocityState, this);
        positionSolver = MARROW_NEW ODESolverHeun(&PositionDerivative, poseState, this);
        break;
    case RungeKuttaKind:
        velocitySolver = MARROW_NEW ODESolverRungeKuttaN4(&VelocityDerivative, velocityState, this);
        positionSolver = MARROW_NEW ODESolverRungeKuttaN4(&PositionDerivative, poseState, this);
        break;
    // Takes EulerKind and unknown kinds alike. A body made with kind 7 gets Euler solvers, yet
    // integratorKind stays 7 and is saved as 7.
    default:
        velocitySolver = MARROW_NEW ODESolverEuler(&VelocityDerivative, velocityState, this);
        positionSolver = MARROW_NEW ODESolverEuler(&PositionDerivative, poseState, this);
        break;
    }
}

void RigidBody::SetMassProperties(const MassProperties& properties)
{
    // The matrices are not rebuilt here, so a new centre of mass enters them at the next rebuild.
    if (!isStaticBody)
        massProperties = properties;
}

void RigidBody::SetPosition(const Math::Point2D& point)
{
    if (isStaticBody)
        return;
    position = point;
    if (positionSolver != nullptr)
    {
        // Integrate overwrites position with the solver's state, so without this the next step
        // would put the body back where it was.
        positionSolver->GetState()[0] = point.x;
        positionSolver->GetState()[1] = point.y;
    }
    RebuildMatrices();
}

void RigidBody::SetOrientation(float degrees)
{
    if (isStaticBody)
        return;
    orientation = degrees * RadiansPerDegree;
    if (positionSolver != nullptr)
        positionSolver->GetState()[2] = orientation;
    RebuildMatrices();
}

void RigidBody::SetVelocity(const Math::Vector2D& value)
{
    if (isStaticBody)
        return;
    velocity = value;
    if (velocitySolver != nullptr)
    {
        // The next step starts from the solver's state; a value set only in the body would be lost
        // there.
        velocitySolver->GetState()[0] = value.x;
        velocitySolver->GetState()[1] = value.y;
    }
}

void RigidBody::SetAngularVelocity(float degreesPerSecond)
{
    if (isStaticBody)
        return;
    angularVelocity = degreesPerSecond * RadiansPerDegree;
    if (velocitySolver != nullptr)
        velocitySolver->GetState()[2] = angularVelocity;
}

uint32_t RigidBody::AddForce(const Core::SmartPtr<Force>& force)
{
    if (force != nullptr && force->GetTimeToLive() < 0.0f)
        force->SetTimeToLive(0.0f);
    return forces.AddForce(force);
}

bool RigidBody::RemoveForce(uint32_t index)
{
    return forces.RemoveForce(index);
}

bool RigidBody::RemoveAllForces()
{
    return forces.RemoveAllForces();
}

void RigidBody::ApplyForces(float dt)
{
    // The sums start from zero on each call, so forces of an earlier step do not pile up.
    forceSum = Math::Vector2D(0.0f, 0.0f);
    torqueSum = 0.0f;
    forces.UpdateForces(dt, forceSum, torqueSum);
    // Scaled once, after summing: forces adding up to 10 at a scale of 30 leave 300, which a mass
    // of 2 turns into an acceleration of 150.
    const float scale = PhysicsEngine::GetScale();
    forceSum.x *= scale;
    forceSum.y *= scale;
    torqueSum *= scale;
}

void RigidBody::ClearForceSums()
{
    forceSum = Math::Vector2D(0.0f, 0.0f);
    torqueSum = 0.0f;
}

void RigidBody::ShiftPose(float dx, float dy, float dRadians)
{
    if (isStaticBody)
        return;
    // The matrices still show the old pose after this; UpdateMatrices(true) rebuilds them and
    // reports the move as a correction.
    position.x += dx;
    position.y += dy;
    orientation += dRadians;
}

void RigidBody::RebuildMatrices()
{
    // The product turns the body about its centre of mass c and puts c at position. With c (2, 1)
    // and position (10, 5), c goes to (0, 0), stays there under any rotation, moves to (2, 1) and
    // then by (8, 4) to (10, 5).
    const Math::Point2D& c = massProperties.GetCenterOfMass();
    rotationMatrix = Math::Matrix3x3::MakeRotation(orientation * DegreesPerRadian);
    matrix = Math::Matrix3x3::MakeTranslation(position.x - c.x, position.y - c.y) *
             Math::Matrix3x3::MakeTranslation(c.x, c.y) * rotationMatrix * Math::Matrix3x3::MakeTranslation(-c.x, -c.y);
    Math::Invert(matrix, inverseMatrix);
    worldCenterOfMass = Math::TransformPoint(matrix, c);
}

int32_t RigidBody::UpdateMatrices(bool correction)
{
    RebuildMatrices();
    if (!correction && transformCallback != nullptr)
        return transformCallback(this, userData);
    // A correction without a correction callback returns 0; the transform callback does not stand
    // in for it.
    if (correctionCallback != nullptr)
        return correctionCallback(this, userData);
    return 0;
}

void RigidBody::VelocityDerivative(float, const float*, float* output, RigidBody* body)
{
    // Time and input are ignored: the acceleration is constant during a step, so the integrator
    // kinds differ only in rounding here.
    const MassProperties& mass = body->massProperties;
    output[0] = mass.GetInverseMass() * body->forceSum.x;
    output[1] = mass.GetInverseMass() * body->forceSum.y;
    output[2] = mass.GetInverseInertia() * body->torqueSum;
    // These values are accelerations already and are added without the inverse mass. Inverse mass
    // 0.5 and force 10 give 5; an extra 1 makes it 6.
    if (const float* extra = body->constraintAcceleration)
    {
        output[0] += extra[0];
        output[1] += extra[1];
        output[2] += extra[2];
    }
}

void RigidBody::PositionDerivative(float, const float*, float* output, RigidBody* body)
{
    // Reads the body's velocity, not a solver state, so Integrate has to store the new velocity
    // before it steps the pose.
    output[0] = body->velocity.x;
    output[1] = body->velocity.y;
    output[2] = body->angularVelocity;
}

int32_t RigidBody::Integrate(float dt)
{
    if (!HasIntegrators() || isStaticBody)
        return 0;

    // Velocity goes first so that the pose moves with the new one: from speed 2 with acceleration
    // 3 over 0.5, the speed becomes 3.5 and the body moves 1.75, not 1.
    velocitySolver->Step(dt);
    ODESolver::Sequence& v = velocitySolver->GetState();
    const float epsilon = PhysicsEngine::GetEpsilon();
    // Only the body's values are zeroed. The solver keeps the small ones, so slow gains still add
    // up over several steps.
    velocity = Math::Vector2D(DropTiny(v[0], epsilon), DropTiny(v[1], epsilon));
    angularVelocity = DropTiny(v[2], epsilon);

    const float limit = PhysicsEngine::GetScale() * maximumAngularSpeed;
    if (angularVelocity < -limit || angularVelocity > limit)
    {
        // Through degrees and back, as the interface stores angles.
        const float clamped = static_cast<float>(limit * DegreesPerRadian) * RadiansPerDegree;
        angularVelocity = angularVelocity < 0.0f ? -clamped : clamped;
        // Unlike the zeroing above, the clamp is written back; otherwise the solver would carry
        // the excess into the next step.
        v[2] = angularVelocity;
    }

    positionSolver->Step(dt);
    const ODESolver::Sequence& p = positionSolver->GetState();
    position = Math::Point2D(p[0], p[1]);
    orientation = p[2];
    return UpdateMatrices(false);
}

void RigidBody::Save(Core::File& file)
{
    // Load reads in exactly this order, so a field added, dropped or moved here needs the same
    // change there. Callbacks, user word, engine and the static flag are not written.
    massProperties.Save(file);
    forces.Save(file);
    forceSum.Save(file);
    file.WriteValue(torqueSum);
    velocity.Save(file);
    file.WriteValue(angularVelocity);
    position.Save(file);
    file.WriteValue(orientation);
    rotationMatrix.Save(file);
    matrix.Save(file);
    inverseMatrix.Save(file);
    worldCenterOfMass.Save(file);
    file.WriteValue(maximumAngularSpeed);
    file.WriteValue(integratorKind);
    file.WriteObject(velocitySolver.Get());
    file.WriteObject(positionSolver.Get());
}

namespace
{
bool IsBodyIntegrator(const ODESolver* solver)
{
    // Null fails too, so Load can pass what it read without a test of its own.
    return solver != nullptr && solver->GetState().size() == 3;
}
} // namespace

void RigidBody::Load(Core::File& file)
{
    if (isStaticBody)
    {
        file.SetReadError();
        return;
    }
    massProperties.Load(file);
    forces.Load(file);
    forceSum.Load(file);
    Stream::Read(file, torqueSum);
    velocity.Load(file);
    Stream::Read(file, angularVelocity);
    position.Load(file);
    Stream::Read(file, orientation);
    rotationMatrix.Load(file);
    matrix.Load(file);
    inverseMatrix.Load(file);
    worldCenterOfMass.Load(file);
    float savedMaximum = maximumAngularSpeed;
    if (Stream::Read(file, savedMaximum))
    {
        // A refused limit leaves the current one in force and marks the file as bad, while reading
        // goes on with the next field.
        if (IsAngularSpeedLimit(savedMaximum))
            maximumAngularSpeed = savedMaximum;
        else
            file.SetReadError();
    }
    Stream::Read(file, integratorKind);
    Core::ReadSmartPointer(file, velocitySolver);
    Core::ReadSmartPointer(file, positionSolver);

    // A loaded body keeps acting on its forces (gravity goes on after a load).
    forces.SetBody(this);
    forces.AttachLoadedForces();

    // A body without integrators (kind 3, or one the class registry made
    // and no record filled) is not moved, whatever its kind says: it loads
    // as it was saved.
    if (integratorKind == NoIntegratorKind || (velocitySolver == nullptr && positionSolver == nullptr))
    {
        velocitySolver = nullptr;
        positionSolver = nullptr;
        return;
    }
    // Also catches a record with just one of the two integrators.
    if (!IsBodyIntegrator(velocitySolver) || !IsBodyIntegrator(positionSolver))
    {
        // The body reads three values back from each integrator after a step.
        file.SetReadError();
        // The replacements start from the velocity and pose just loaded, so the body can still be
        // stepped after the error.
        CreateIntegrators(integratorKind);
        return;
    }
    // The function and body addresses belong to this process, so they are set here for both
    // solvers before a step can use them.
    velocitySolver->SetDerivative(&VelocityDerivative);
    velocitySolver->SetBody(this);
    positionSolver->SetDerivative(&PositionDerivative);
    positionSolver->SetBody(this);
}

} // namespace Physics2D
