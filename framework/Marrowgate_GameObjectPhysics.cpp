/*
 * Ties a game object to one rigid body: position, angle, mass, velocity and forces go out to the
 * physics engine by index, and the body's own movements come back through three static callbacks.
 * AddPhysicalProperties, CloneBody and LinkLoadedBody set up the tie, while ReleaseBody and
 * OnBodyReleased undo it from the object's side and the body's side. The index and the body
 * pointer are two halves of one state, so code that changes one has to keep the other in step.
 */
#include "Marrowgate_GameAccess.h"
#include "Marrowgate_GameObject.h"
#include "Physics_Force.h"
#include "Physics_MassProperties.h"
#include "Physics_PhysicsEngine.h"
#include "Physics_RigidBody.h"

// The rigid-body attachment. The body is held by the game's physics engine;
// the object keeps its 1-based index and the body itself, and the body the
// object as its user word. Whoever takes the body out of the engine (the
// object, a script, the level switch's reset, the engine's end), the body's
// release callback clears both, so that the index never names an emptied
// slot or another object's body. The object takes its body out of the
// engine that lists it, whichever game is running, and lets go of it when
// it ends, so that no body calls back into a freed object. Without a
// physics engine no body can exist, so every operation reports failure.

namespace Marrowgate
{
    namespace
    {
        // Index 0 means no body, so callers get null both for an object without a body and for a
        // game without an engine, and need only one test.
        Physics2D::PhysicsEngine* EngineFor(uint32_t physicsId)
        {
            return physicsId != 0 ? GameAccess::GetPhysicsEngine() : nullptr;
        }

        // The callbacks cast the body's user word to GameObject, so a body given them must carry a
        // game object or null there.
        void SetObjectCallbacks(Physics2D::RigidBody& body)
        {
            body.SetTransformCallback(&GameObject::OnBodyTransformed);
            body.SetCorrectionCallback(&GameObject::OnBodyCorrected);
            body.SetReleaseCallback(&GameObject::OnBodyReleased);
        }
    }

    // PushPositionToEngines calls this for an old position as well as a current one, and the body
    // gets the same call either way.
    void GameObject::PushPositionToBody()
    {
        if (Physics2D::PhysicsEngine* engine = EngineFor(physicsId))
            engine->SetRigidBodyPosition(physicsId, position);
    }

    void GameObject::PushAngleToBody()
    {
        if (Physics2D::PhysicsEngine* engine = EngineFor(physicsId))
            engine->SetRigidBodyOrientation(physicsId, rotationAngle);
    }

    void GameObject::MoveCenterOfMass(const Math::Point2D& point)
    {
        Physics2D::PhysicsEngine* engine = EngineFor(physicsId);
        if (engine == nullptr)
            return;
        // The mass record is read, changed and written back whole, so that the body's other mass
        // values survive a new centre.
        Physics2D::MassProperties mass;
        if (!engine->GetMassProperties(physicsId, mass))
            return;
        mass.SetCenterOfMass(point);
        engine->SetMassProperties(physicsId, mass);
    }

    void GameObject::CloneBody(const GameObject& other)
    {
        Physics2D::PhysicsEngine* engine = EngineFor(other.physicsId);
        // The other object's index must still name its own body in the current engine, or the
        // clone would copy a stranger's body.
        if (engine == nullptr || other.ownBody == nullptr || engine->GetRigidBody(other.physicsId).Get() != other.ownBody)
            return;
        physicsId = engine->CloneRigidBody(other.physicsId, this);
        ownBody = engine->GetRigidBody(physicsId).Get();
    }

    void GameObject::ReleaseBody()
    {
        // An index without a body of the object's own (a record's, not yet
        // linked) names nothing to remove.
        Physics2D::RigidBody* body = ownBody;
        const uint32_t index = physicsId;
        // Both fields are cleared before the engine is involved, so the object already counts as
        // having no body while the removal runs.
        ownBody = nullptr;
        physicsId = 0;
        if (body == nullptr)
            return;
        // With the user word null, a release callback run by the removal stops at its null check
        // and leaves the object alone.
        body->SetUserData(nullptr);
        Physics2D::PhysicsEngine* engine = body->GetEngine();
        // The slot is compared with the body first, because the index may name another body by
        // now. The body is not touched after the removal, which may drop its last reference.
        if (engine != nullptr && engine->GetRigidBody(index).Get() == body)
            engine->RemoveRigidBody(index);
    }

    // Only the pointer half is filled in here: physicsId must already hold the loaded index, and
    // the callbacks come from RestorePhysicsCallbacks.
    void GameObject::LinkLoadedBody(Physics2D::RigidBody& body)
    {
        body.SetUserData(this);
        ownBody = &body;
    }

    bool GameObject::AddPhysicalProperties(const Physics2D::MassProperties& mass, int integrator)
    {
        Physics2D::PhysicsEngine* engine = GameAccess::GetPhysicsEngine();
        // An object has one body at most. Even an index whose body is not linked yet blocks a new
        // one until RemovePhysicalProperties clears it.
        if (engine == nullptr || physicsId != 0)
            return false;
        Core::SmartPtr<Physics2D::RigidBody> body =
            MARROW_NEW Physics2D::RigidBody(mass, static_cast<uint32_t>(integrator), nullptr, nullptr, this);
        SetObjectCallbacks(*body);
        // Placed before it is added, the body enters the engine where the object stands.
        body->SetPosition(position);
        body->SetOrientation(rotationAngle);
        physicsId = engine->AddRigidBody(body);
        if (physicsId == 0)
            return false;
        ownBody = body.Get();
        return true;
    }

    bool GameObject::RemovePhysicalProperties()
    {
        // Any nonzero index gives true: one without a linked body is simply forgotten by
        // ReleaseBody.
        if (physicsId == 0)
            return false;
        ReleaseBody();
        return true;
    }

    bool GameObject::SetVelocity(const Math::Vector2D& velocity)
    {
        Physics2D::PhysicsEngine* engine = EngineFor(physicsId);
        return engine != nullptr && engine->SetRigidBodyVelocity(physicsId, velocity);
    }

    bool GameObject::GetVelocity(Math::Vector2D& velocity) const
    {
        Physics2D::PhysicsEngine* engine = EngineFor(physicsId);
        return engine != nullptr && engine->GetRigidBodyVelocity(physicsId, velocity);
    }

    bool GameObject::SetAngularVelocity(float degreesPerSecond)
    {
        Physics2D::PhysicsEngine* engine = EngineFor(physicsId);
        return engine != nullptr && engine->SetRigidBodyAngularVelocity(physicsId, degreesPerSecond);
    }

    // A result of 0 can mean no body as well as a body that does not turn.
    float GameObject::GetAngularVelocity() const
    {
        float value = 0.0f;
        if (Physics2D::PhysicsEngine* engine = EngineFor(physicsId))
            engine->GetRigidBodyAngularVelocity(physicsId, value);
        return value;
    }

    bool GameObject::AddForce(Physics2D::Force* force, uint32_t* forceIndex)
    {
        Physics2D::PhysicsEngine* engine = EngineFor(physicsId);
        uint32_t index = 0;
        // The smart pointer takes a hold of its own, so a force nobody else holds is gone after a
        // refused call and the caller must not use it again.
        Core::SmartPtr<Physics2D::Force> held = force;
        bool added = engine != nullptr && force != nullptr && engine->AddRigidBodyForce(physicsId, held, index);
        // The index is written on failure too, and is 0 when there was no engine or no force.
        if (forceIndex != nullptr)
            *forceIndex = index;
        return added;
    }

    bool GameObject::RemoveForce(uint32_t forceIndex)
    {
        Physics2D::PhysicsEngine* engine = EngineFor(physicsId);
        return engine != nullptr && engine->RemoveRigidBodyForce(physicsId, forceIndex);
    }

    bool GameObject::RemoveAllForces()
    {
        Physics2D::PhysicsEngine* engine = EngineFor(physicsId);
        return engine != nullptr && engine->RemoveAllRigidBodyForces(physicsId);
    }

    // Replaces the whole record, centre of mass included, so a centre set earlier through
    // MoveCenterOfMass lasts only if mass carries it.
    bool GameObject::SetMassProperties(const Physics2D::MassProperties& mass)
    {
        Physics2D::PhysicsEngine* engine = EngineFor(physicsId);
        return engine != nullptr && engine->SetMassProperties(physicsId, mass);
    }

    bool GameObject::GetMassProperties(Physics2D::MassProperties& mass) const
    {
        Physics2D::PhysicsEngine* engine = EngineFor(physicsId);
        return engine != nullptr && engine->GetMassProperties(physicsId, mass);
    }

    bool GameObject::GetCenterOfMass(Math::Point2D& point) const
    {
        Physics2D::PhysicsEngine* engine = EngineFor(physicsId);
        return engine != nullptr && engine->GetRigidBodyCenterOfMass(physicsId, point);
    }

    // The user word is left as it is, since LinkLoadedBody sets that; null entries in the list are
    // skipped.
    void GameObject::RestorePhysicsCallbacks(const std::vector<Physics2D::RigidBody*>& bodies)
    {
        for (Physics2D::RigidBody* body : bodies)
        {
            if (body != nullptr)
                SetObjectCallbacks(*body);
        }
    }

    int32_t GameObject::OnBodyTransformed(Physics2D::RigidBody* body, void* userData)
    {
        auto* object = static_cast<GameObject*>(userData);
        // A null user word is normal for a body whose object has let go of it; 0 then reports that
        // nothing was moved.
        if (body == nullptr || object == nullptr)
            return 0;
        object->SetPosition(body->GetPosition());
        object->SetRotationAngle(body->GetOrientation());
        return 1;
    }

    // Works like OnBodyTransformed but writes the object's old position and angle, leaving the
    // current ones to that callback.
    int32_t GameObject::OnBodyCorrected(Physics2D::RigidBody* body, void* userData)
    {
        auto* object = static_cast<GameObject*>(userData);
        if (body == nullptr || object == nullptr)
            return 0;
        object->SetOldPosition(body->GetPosition());
        object->SetOldRotationAngle(body->GetOrientation());
        return 1;
    }

    int32_t GameObject::OnBodyReleased(Physics2D::RigidBody* body, void* userData)
    {
        auto* object = static_cast<GameObject*>(userData);
        if (body == nullptr || object == nullptr)
            return 0;
        // Only the body the object holds as its own may clear the link. Another body carrying the
        // same user word must not wipe the index of the real one.
        if (object->ownBody != body)
            return 0;
        object->physicsId = 0;
        object->ownBody = nullptr;
        // A body out of the engine moves nobody, whoever still holds it.
        body->SetUserData(nullptr);
        return 1;
    }

    // Speed and direction are built on the velocity.
    bool GameObject::SetSpeed(float speed)
    {
        Math::Vector2D velocity;
        if (!GetVelocity(velocity))
            return false;
        // Keeps the direction and replaces the length: velocity (3, 4) with speed 10 becomes (0.6,
        // 0.8), then (6, 8). A negative speed reverses the movement.
        velocity.Normalize();
        return SetVelocity(velocity * speed);
    }

    float GameObject::GetSpeed() const
    {
        Math::Vector2D velocity;
        // Having no body reads as speed 0, the same as a body at rest.
        if (!GetVelocity(velocity))
            return 0.0f;
        return velocity.GetLength();
    }

    bool GameObject::SetVelocityDirection(const Math::Vector2D& direction)
    {
        Math::Vector2D velocity;
        if (!GetVelocity(velocity))
            return false;
        // The length is taken before the direction changes, and the length of the given direction
        // does not matter: velocity (3, 4) has speed 5, so direction (0, 2) becomes (0, 1) and the
        // new velocity (0, 5).
        float speed = velocity.GetLength();
        Math::Vector2D unit = direction;
        unit.Normalize();
        return SetVelocity(unit * speed);
    }

    // The caller's vector is written only on success; velocity (3, 4) gives (0.6, 0.8).
    bool GameObject::GetVelocityDirection(Math::Vector2D& direction) const
    {
        Math::Vector2D velocity;
        if (!GetVelocity(velocity))
            return false;
        velocity.Normalize();
        direction = velocity;
        return true;
    }
}
