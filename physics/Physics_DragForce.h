#pragma once

// Drag against the body's linear velocity and its angular velocity (taken in
// degrees per second).

#include "Core_RecordFields.h"
#include "Physics_Force.h"

namespace Physics2D
{

class DragForce : public Force
{
    friend struct Core::RecordFields;

public:
    // No drag until coefficients are set or loaded.
    DragForce();
    DragForce(float linearCoefficient, float angularCoefficient);

    void PushToScript(lua_State* state) override;
    Core::Object* Clone() const override;
    void Save(Core::File& file) override;
    void Load(Core::File& file) override;
    const char* GetClassName() const override { return "Physics2D::DragForce"; }
    int GetSize() const override { return static_cast<int>(sizeof(DragForce)); }
    void Evaluate(float dt) override;

    static Core::Object* Create();

private:
    float linearCoefficient = 0.0f;
    float angularCoefficient = 0.0f;
};

} // namespace Physics2D
