#pragma once

// A rigid body: the physical twin of a game object. It has mass properties,
// a pose (position of the centre of mass and orientation), linear and
// angular velocity, a force list, two integrators (velocity and pose) and
// three cached matrices. Angles are degrees at this interface and radians
// inside. The body does not know its owner: it passes an opaque user word to
// two callbacks that move the owner whenever the matrices are rebuilt.
//
// The engine's static body (the world) is a rigid body too, one the solver
// takes as immovable: its mass, pose and velocities stay as the engine made
// them whatever its setters are asked, and it takes no force.

#include "Core_Object.h"
#include "Core_ProcessValue.h"
#include "Core_RecordFields.h"
#include "Core_SmartPtr.h"
#include "Math_Matrix3x3.h"
#include "Math_Vector2D.h"
#include "Physics_Forces.h"
#include "Physics_MassProperties.h"
#include "Physics_ODESolver.h"

#include <cstdint>

namespace Physics2D
{

class RigidBody;

class PhysicsEngine;

// Called with the body and its user word; the result is passed on.
using BodyCallback = int32_t (*)(RigidBody* body, void* userData);

class RigidBody : public Core::Object
{
    friend struct Core::RecordFields;
    friend class PhysicsEngine;

public:
    // Integrator kinds; any value other than these three means Euler.
    static constexpr uint32_t EulerKind = 0;
    static constexpr uint32_t HeunKind = 1;
    static constexpr uint32_t RungeKuttaKind = 2;
    static constexpr uint32_t NoIntegratorKind = 3;

    static constexpr float DegreesPerRadian = 57.29578f;
    static constexpr float RadiansPerDegree = 0.017453292f;

    RigidBody();
    RigidBody(const MassProperties& massProperties, uint32_t integratorKind, BodyCallback transformCallback,
              BodyCallback correctionCallback, void* userData);
    // The copy used to clone a body: same kind, pose, velocities and callbacks,
    // fresh integrators, cloned forces; the given user word.
    RigidBody(const RigidBody& source, void* userData);
    ~RigidBody() override;

    void PushToScript(lua_State* state) override;
    void Save(Core::File& file) override;
    // The static body takes no record: the file's read error is set and the
    // body is left as it is.
    void Load(Core::File& file) override;
    const char* GetClassName() const override { return "Physics2D::RigidBody"; }
    int GetSize() const override { return static_cast<int>(sizeof(RigidBody)); }

    // Steps velocity then pose; returns the final UpdateMatrices result. A
    // body without integrators (kind 3) and the static body are not moved
    // and return 0.
    virtual int32_t Integrate(float dt);

    static Core::Object* Create();

    const MassProperties& GetMassProperties() const { return massProperties; }
    // Copies all five fields as they are; the static body keeps its own.
    void SetMassProperties(const MassProperties& properties);
    bool HasIntegrators() const { return velocitySolver != nullptr && positionSolver != nullptr; }

    // The pose setters also reset the pose integrator and rebuild the
    // matrices without calling back. The static body keeps its mass, pose
    // and velocities: these setters leave it as it is.
    void SetPosition(const Math::Point2D& point);
    void SetOrientation(float degrees);
    const Math::Point2D& GetPosition() const { return position; }
    float GetOrientation() const { return orientation * DegreesPerRadian; }
    float GetOrientationRadians() const { return orientation; }

    void SetVelocity(const Math::Vector2D& value);
    const Math::Vector2D& GetVelocity() const { return velocity; }
    void SetAngularVelocity(float degreesPerSecond);
    float GetAngularVelocity() const { return angularVelocity * DegreesPerRadian; }
    float GetAngularVelocityRadians() const { return angularVelocity; }

    const Math::Matrix3x3& GetRotationMatrix() const { return rotationMatrix; }
    const Math::Matrix3x3& GetMatrix() const { return matrix; }
    const Math::Matrix3x3& GetInverseMatrix() const { return inverseMatrix; }
    // The world centre of mass.
    const Math::Point2D& GetCenterOfMass() const { return worldCenterOfMass; }

    // Forces::NoIndex for a null force, one some list holds already, and on
    // the static body (see Forces::AddForce).
    uint32_t AddForce(const Core::SmartPtr<Force>& force);
    bool RemoveForce(uint32_t index);
    bool RemoveAllForces();
    Forces& GetForces() { return forces; }
    const Forces& GetForces() const { return forces; }

    // The transform callback follows each rebuild of the matrices (the
    // engine's step, an addition to its table or a joint), the correction
    // callback a correction pass's move. Both may come in the middle of an
    // engine's pass: they may remove, add and reset bodies (this one too)
    // as PhysicsEngine describes, must not step the engine again (refused)
    // nor end it.
    void SetTransformCallback(BodyCallback callback) { transformCallback = callback; }
    void SetCorrectionCallback(BodyCallback callback) { correctionCallback = callback; }
    // Called once the engine has let go of the body (removed it from its
    // table, emptied the table or ended), so that an owner holding the
    // body's index forgets it. The same rules hold as for the callbacks
    // above.
    void SetReleaseCallback(BodyCallback callback) { releaseCallback = callback; }
    BodyCallback GetReleaseCallback() const { return releaseCallback; }
    void SetUserData(void* word) { userData = word; }
    void* GetUserData() const { return userData; }

    // Sums the forces over dt and scales the sums by the engine scale.
    void ApplyForces(float dt);
    // Rebuilds rotation, matrix, inverse and world centre of mass, then calls
    // the transform callback (or the correction callback after a correction,
    // or when there is no transform callback).
    int32_t UpdateMatrices(bool correction);

    const Math::Vector2D& GetForceSum() const { return forceSum; }
    float GetTorqueSum() const { return torqueSum; }
    void ClearForceSums();

    // (ax, ay, angular) from the solver while a pass runs; null otherwise.
    float* GetConstraintAcceleration() const { return constraintAcceleration; }
    void SetConstraintAcceleration(float* acceleration) { constraintAcceleration = acceleration; }

    // Moves the pose directly (the correction pass); the integrator is
    // untouched. The static body stays where it is.
    void ShiftPose(float dx, float dy, float dRadians);

    ODESolver* GetVelocityIntegrator() const { return velocitySolver.Get(); }

    // The derivatives the integrators call.
    static void VelocityDerivative(float time, const float* input, float* output, RigidBody* body);
    static void PositionDerivative(float time, const float* input, float* output, RigidBody* body);

    // Shared by every body (2 pi at start); written by Save, replaced by Load.
    // Only a finite value of 0 or more is taken; a record with another is
    // refused.
    static float GetMaximumAngularSpeed();
    static void SetMaximumAngularSpeed(float value);

    // Scratch of the engine's passes (not saved).
    uint32_t passMark = 0;

    // The engine whose body table holds the body, or null: a table holds a
    // body once, and never in two engines. Its owner takes it out there.
    PhysicsEngine* GetEngine() const { return engine; }
    bool IsListed() const { return engine != nullptr; }
    // Whether an engine made or loaded this body as its static body; it
    // stays one for its whole life, also after that engine is gone.
    bool IsStaticBody() const { return isStaticBody; }

private:
    void CreateIntegrators(uint32_t kind);
    void RebuildMatrices();

    Core::SmartPtr<ODESolver> velocitySolver;
    Core::SmartPtr<ODESolver> positionSolver;
    MassProperties massProperties;
    uint32_t integratorKind = 0;
    Forces forces;
    Math::Vector2D forceSum;
    float torqueSum = 0.0f;
    float* constraintAcceleration = nullptr;
    Math::Vector2D velocity;
    float angularVelocity = 0.0f;
    Math::Point2D position;
    float orientation = 0.0f;
    Math::Matrix3x3 rotationMatrix;
    Math::Matrix3x3 matrix;
    Math::Matrix3x3 inverseMatrix;
    Math::Point2D worldCenterOfMass;
    BodyCallback transformCallback = nullptr;
    BodyCallback correctionCallback = nullptr;
    BodyCallback releaseCallback = nullptr;
    void* userData = nullptr;
    // Kept by the engine whose table holds the body; not saved, not copied.
    PhysicsEngine* engine = nullptr;
    // Set by the engine; not saved, not copied.
    bool isStaticBody = false;

    // Each body's record carries it, and the last body read sets it.
    static Core::ProcessValue<float> maximumAngularSpeed;
};

} // namespace Physics2D
