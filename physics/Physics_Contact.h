#pragma once

// A contact: the joint made of one collision between two bodies, or between
// a body and the world. Its normal row keeps the bodies from approaching
// along the normal (with restitution, or with a push that removes the
// penetration in the correction pass); its tangent row is Coulomb friction
// bounded by the normal row's multiplier. The contact follows its bodies by
// displacement: each re-anchoring shifts the contact point by how far each
// body has moved since the impact.
//
// The normal points from body 2 towards body 1: the normal row pushes body 1
// along it.
//
// The kind is final: the engine's walks over its contacts call the engine's
// own code, never a game's.

#include "Core_RecordFields.h"
#include "Math_Vector2D.h"
#include "Physics_Joint.h"

namespace Physics2D
{

class Contact final : public Joint
{
    friend struct Core::RecordFields;

public:
    // The normal row and the friction row.
    static constexpr uint32_t RowCount = 2;

    Contact();
    // Positions A and B are the bodies' positions at the moment of impact.
    // The normal is normalised (left as it is when nearly zero).
    Contact(const Math::Point2D& contactPoint, const Math::Vector2D& normal, const Math::Point2D& positionA,
            const Math::Point2D& positionB, float penetration, float restitution, float friction, uint8_t contactFlag);

    void PushToScript(lua_State* state) override;
    void Save(Core::File& file) override;
    void Load(Core::File& file) override;
    const char* GetClassName() const override { return "Physics2D::Contact"; }
    int GetSize() const override { return static_cast<int>(sizeof(Contact)); }

    void UpdateAnchors() override;
    void FillRows() override;
    uint32_t GetMaximumRowCount() const override { return RowCount; }

    // Depth along the normal of the points carried by the bodies since the
    // last FillRows; 0 when they have separated or crossed over.
    float UpdatePenetration();

    const Math::Vector2D& GetNormal() const { return normal; }
    const Math::Vector2D& GetTangent() const { return tangent; }
    const Math::Point2D& GetPositionB() const { return positionB; }
    void SetPositionA(const Math::Point2D& point) { positionA = point; }
    void SetPositionB(const Math::Point2D& point) { positionB = point; }
    const Math::Point2D& GetWorldPoint1() const { return worldPoint1; }
    const Math::Point2D& GetWorldPoint2() const { return worldPoint2; }
    void SetPenetration(float value) { penetration = value; }
    float GetRestitution() const { return restitution; }
    float GetFriction() const { return friction; }

    static Core::Object* Create();

private:
    Math::Point2D contactPoint;
    Math::Vector2D normal;
    Math::Vector2D tangent;
    Math::Point2D positionA;
    Math::Point2D positionB;
    Math::Vector2D displacement1;
    Math::Vector2D displacement2;
    Math::Vector2D separationThen;
    Math::Vector2D separationNow;
    Math::Vector2D spareVector;
    float spareValues[2] = {0.0f, 0.0f};
    Math::Point2D localPoint1;
    Math::Point2D localPoint2;
    Math::Point2D worldPoint1;
    Math::Point2D worldPoint2;
    Math::Point2D currentPoint1;
    Math::Point2D currentPoint2;
    Math::Vector2D leverArm1;
    Math::Vector2D leverArm2;
    float penetration = 0.0f;
    float restitution = 0.0f;
    float friction = 0.0f;
    uint8_t contactFlag = 0;
};

} // namespace Physics2D
