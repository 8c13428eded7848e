#pragma once

// The slider: relative rotation and sideways motion locked, sliding along an
// axis fixed in body 1 left free.

#include "Core_RecordFields.h"
#include "Math_Vector2D.h"
#include "Physics_Joint.h"

namespace Physics2D
{

class JointSlider : public Joint
{
    friend struct Core::RecordFields;

public:
    JointSlider() = default;
    // A slider ready to attach, sliding along the world axis, two rows.
    JointSlider(const Math::Vector2D& axis, float errorReduction);

    void PushToScript(lua_State* state) override;
    void Save(Core::File& file) override;
    void Load(Core::File& file) override;
    const char* GetClassName() const override { return "Physics2D::JointSlider"; }
    int GetSize() const override { return static_cast<int>(sizeof(JointSlider)); }

    void UpdateAnchors() override;
    void FillRows() override;
    uint32_t GetMaximumRowCount() const override { return 2; }

    const Math::Vector2D& GetLocalAxis() const { return localAxis; }

    static Core::Object* Create();

private:
    Math::Vector2D localAxis;
    Math::Vector2D worldAxis;
    Math::Vector2D localOffset;
    Math::Vector2D centerOffset;
    Math::Vector2D error;
    float referenceAngle = 0.0f;
};

} // namespace Physics2D
