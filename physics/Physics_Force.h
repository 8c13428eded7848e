#pragma once

// A force attached to one rigid body. Each physics step it advances its
// clock, follows its application point with the body and evaluates a force
// vector and a torque, until its time to live runs out (a time to live of 0
// or less never runs out). The body's force list attaches it and lets go of
// it: a force is in one list at most, and its body is that list's body, so
// it never names a body that has gone.

#include "Core_Object.h"
#include "Core_RecordFields.h"
#include "Math_Vector2D.h"

namespace Physics2D
{

class RigidBody;
class Forces;

class Force : public Core::Object
{
    friend struct Core::RecordFields;
    friend class Forces;

public:
    Force() = default;
    Force(const Math::Point2D& position, const Math::Vector2D& vector, float timeToLive);
    // Copies position, vector, time and time to live; no body, and local
    // point, lever arm and evaluation zero.
    Force(const Force& other);

    void PushToScript(lua_State* state) override;
    Core::Object* Clone() const override = 0;
    void Save(Core::File& file) override;
    void Load(Core::File& file) override;

    // Writes the evaluated force and torque.
    virtual void Evaluate(float dt) = 0;

    // Attaches the force to body (null allowed) and takes its local point.
    void Initialize(RigidBody* body);
    // Attaches a loaded force to body, keeping the local point it was saved with.
    void Reattach(RigidBody* owner) { body = owner; }
    // Advances the clock, follows the body and evaluates; false once expired.
    bool Update(float dt);

    const Math::Point2D& GetPosition() const { return position; }
    void SetPosition(const Math::Point2D& point) { position = point; }
    const Math::Vector2D& GetVector() const { return vector; }
    // The body of the list holding the force; null while no list holds it.
    RigidBody* GetBody() const { return body; }
    // Whether a body's force list holds the force: a force acts on one body.
    bool IsListed() const { return listed; }
    float GetTime() const { return time; }
    float GetTimeToLive() const { return timeToLive; }
    void SetTimeToLive(float value) { timeToLive = value; }
    const Math::Vector2D& GetEvaluatedForce() const { return evaluatedForce; }
    float GetEvaluatedTorque() const { return evaluatedTorque; }

protected:
    Math::Point2D position;
    Math::Vector2D vector;
    RigidBody* body = nullptr;
    Math::Point2D localPoint;
    Math::Vector2D leverArm;
    float time = 0.0f;
    float timeToLive = 0.0f;
    Math::Vector2D evaluatedForce;
    float evaluatedTorque = 0.0f;

private:
    // Kept by the list holding the force; not saved, not copied.
    bool listed = false;
};

} // namespace Physics2D
