#pragma once

// Mass, inertia and centre of mass of a rigid body, with both inverses kept
// beside them. A mass or inertia of 0 makes the body immovable along that
// freedom: its inverse is 0 instead of a division by zero.

#include "Core_RecordFields.h"
#include "Math_Vector2D.h"

struct lua_State;
class LuaScript;

namespace Core { class File; }

namespace Physics2D
{

class MassProperties
{
    friend struct Core::RecordFields;

public:
    MassProperties() = default;
    MassProperties(float mass, float inertia, const Math::Point2D& centerOfMass);
    // Copies mass, inertia and centre and computes the inverses again.
    MassProperties(const MassProperties& other);
    // Copies all five fields as they are.
    MassProperties& operator=(const MassProperties& other) = default;
    virtual ~MassProperties() = default;

    virtual LuaScript* GetScript() const { return nullptr; }
    virtual void PushToScript(lua_State* state);

    float GetMass() const { return mass; }
    float GetInverseMass() const { return inverseMass; }
    float GetInertia() const { return inertia; }
    float GetInverseInertia() const { return inverseInertia; }
    const Math::Point2D& GetCenterOfMass() const { return centerOfMass; }

    // Each setter recomputes the matching inverse.
    void SetMass(float value);
    void SetInertia(float value);
    void SetCenterOfMass(const Math::Point2D& point) { centerOfMass = point; }

    // Field by field, the inverses as stored (used by the body's record).
    void Save(Core::File& file) const;
    void Load(Core::File& file);

    static float Inverse(float value) { return value == 0.0f ? 0.0f : 1.0f / value; }

private:
    float mass = 0.0f;
    float inverseMass = 0.0f;
    float inertia = 0.0f;
    float inverseInertia = 0.0f;
    Math::Point2D centerOfMass;
};

} // namespace Physics2D
