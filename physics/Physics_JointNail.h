#pragma once

// The nail: two bodies pinned together at an anchor, with an optional spring
// along an axis (stiffness 0 makes the axis row rigid) and an optional limit
// on their relative angle. The hinge and the spring are the nail under their
// own class names.

#include "Core_RecordFields.h"
#include "Math_Vector2D.h"
#include "Physics_Joint.h"

namespace Physics2D
{

class JointNail : public Joint
{
    friend struct Core::RecordFields;

public:
    JointNail() = default;
    // A nail ready to attach: both anchors at the world point anchor, the
    // spring along the world axis, two rows. The angle limit is in degrees
    // (0 keeps the limit row always on).
    JointNail(const Math::Point2D& anchor, const Math::Vector2D& axis, float stiffness, float damping,
              float angleLimit, float errorReduction);

    void PushToScript(lua_State* state) override;
    void Save(Core::File& file) override;
    void Load(Core::File& file) override;
    const char* GetClassName() const override { return "Physics2D::JointNail"; }
    int GetSize() const override { return static_cast<int>(sizeof(JointNail)); }

    void UpdateAnchors() override;
    void UpdateRowCount() override;
    void FillRows() override;
    // Two rows; the angle limit adds a third when it is reached.
    uint32_t GetMaximumRowCount() const override { return 2; }

    // Relative angle (body 2 minus body 1, degrees) from the anchored one,
    // wrapped into (-360, 360).
    float GetRelativeAngle() const;
    const Math::Point2D& GetLocalAnchor1() const { return localAnchor1; }

    static Core::Object* Create();

private:
    bool IsAttachedToWorld() const;

    Math::Vector2D axis;
    Math::Vector2D normal;
    Math::Vector2D localAxis;
    Math::Vector2D worldAxis;
    float stiffness = 0.0f;
    float damping = 0.0f;
    float angleLimit = 0.0f;
    Math::Point2D localAnchor1;
    Math::Point2D localAnchor2;
    Math::Point2D worldAnchor1;
    Math::Point2D worldAnchor2;
    Math::Vector2D leverArm1;
    Math::Vector2D leverArm2;
    float referenceAngle = 0.0f;
};

class JointHinge : public JointNail
{
public:
    using JointNail::JointNail;
    void PushToScript(lua_State* state) override;
    const char* GetClassName() const override { return "Physics2D::JointHinge"; }
    int GetSize() const override { return static_cast<int>(sizeof(JointHinge)); }
    static Core::Object* Create();
};

class JointSpring : public JointNail
{
public:
    using JointNail::JointNail;
    void PushToScript(lua_State* state) override;
    const char* GetClassName() const override { return "Physics2D::JointSpring"; }
    int GetSize() const override { return static_cast<int>(sizeof(JointSpring)); }
    static Core::Object* Create();
};

} // namespace Physics2D
