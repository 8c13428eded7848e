#pragma once

// Gravity: mass times magnitude along a unit direction.

#include "Core_RecordFields.h"
#include "Physics_Force.h"

namespace Physics2D
{

class GravityForce : public Force
{
    friend struct Core::RecordFields;

public:
    // The direction is normalised (left as it is when nearly zero).
    GravityForce(const Math::Vector2D& direction, float magnitude);

    void PushToScript(lua_State* state) override;
    Core::Object* Clone() const override;
    void Save(Core::File& file) override;
    void Load(Core::File& file) override;
    const char* GetClassName() const override { return "Physics2D::GravityForce"; }
    int GetSize() const override { return static_cast<int>(sizeof(GravityForce)); }
    void Evaluate(float dt) override;

    const Math::Vector2D& GetDirection() const { return direction; }
    float GetMagnitude() const { return magnitude; }

    // Direction (0, -1), magnitude 9.8.
    static Core::Object* Create();

private:
    Math::Vector2D direction;
    float magnitude = 0.0f;
};

} // namespace Physics2D
