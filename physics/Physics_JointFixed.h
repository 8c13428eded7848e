#pragma once

// The fixed joint: relative position and rotation locked.

#include "Core_RecordFields.h"
#include "Math_Vector2D.h"
#include "Physics_Joint.h"

namespace Physics2D
{

class JointFixed : public Joint
{
    friend struct Core::RecordFields;

public:
    // The error reduction is clamped to [0, 1].
    explicit JointFixed(float errorReduction);

    void PushToScript(lua_State* state) override;
    void Save(Core::File& file) override;
    void Load(Core::File& file) override;
    const char* GetClassName() const override { return "Physics2D::JointFixed"; }
    int GetSize() const override { return static_cast<int>(sizeof(JointFixed)); }

    void UpdateAnchors() override;
    void FillRows() override;
    uint32_t GetMaximumRowCount() const override { return 3; }

    // Error reduction 0.7.
    static Core::Object* Create();

private:
    Math::Vector2D localOffset;
    Math::Vector2D centerOffset;
    Math::Vector2D rotatedOffset;
    float referenceAngle = 0.0f;
};

} // namespace Physics2D
