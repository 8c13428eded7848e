#pragma once

// A joint constrains the relative motion of two rigid bodies; either may be
// the engine's static body, which ties the other to the world. Each pass the
// engine asks an active joint for its row count, hands it the addresses of
// its rows in the solver and lets it write them. Anchoring records the
// joint's geometry in the bodies' own coordinates.

#include "Core_Object.h"
#include "Core_RecordFields.h"
#include "Core_SmartPtr.h"
#include "Math_Vector2D.h"
#include "Physics_ConstraintSolver.h"

#include <cstdint>

namespace Physics2D
{

class RigidBody;
class PhysicsEngine;

class Joint : public Core::Object
{
    friend struct Core::RecordFields;
    friend class PhysicsEngine;

public:
    static constexpr uint32_t FixedType = 5;
    static constexpr uint32_t ContactType = 7;

    Joint() = default;
    ~Joint() override = default;

    void PushToScript(lua_State* state) override;
    void Save(Core::File& file) override;
    void Load(Core::File& file) override;

    // Records the geometry in the bodies' coordinates (nothing here).
    virtual void UpdateAnchors() {}
    // Rows this pass := row count.
    virtual void UpdateRowCount() { rowsThisPass = rowCount; }
    virtual void FillRows() = 0;
    // The most rows FillRows of this kind writes; loaded row counts above it
    // are refused.
    virtual uint32_t GetMaximumRowCount() const = 0;

    RigidBody* GetBody1() const { return body1.Get(); }
    RigidBody* GetBody2() const { return body2.Get(); }
    void SetBody1(RigidBody* body) { body1 = body; }
    void SetBody2(RigidBody* body) { body2 = body; }
    bool IsActive() const { return active != 0; }
    void SetActive(bool value) { active = value ? 1 : 0; }
    uint32_t GetType() const { return type; }
    uint32_t GetRowCount() const { return rowCount; }
    uint32_t GetRowsThisPass() const { return rowsThisPass; }
    float GetErrorReduction() const { return errorReduction; }

    // The engine hands the joint its rows before each FillRows.
    void SetRows(const ConstraintRows& value) { rows = value; }

    // Scratch of the engine's passes (not saved).
    uint32_t passMark = 0;

    // Whether an engine's joint or contact list holds the joint: a joint is
    // listed once, in one engine.
    bool IsListed() const { return listed; }

protected:
    // Writes row k unless the joint has fewer rows this pass.
    void WriteRow(uint32_t k, const float (&jacobian)[6], float target, float softness, float lower, float upper);
    void LinkRow(uint32_t k, int32_t normalRow, float coefficient);

    static float Cross(const Math::Vector2D& a, const Math::Vector2D& b) { return a.x * b.y - a.y * b.x; }

    uint32_t type = 0;
    uint32_t rowCount = 0;
    uint32_t rowsThisPass = 0;
    uint8_t active = 1;
    float errorReduction = 0.0f;
    ConstraintRows rows;
    uint8_t flag = 0;
    Core::SmartPtr<RigidBody> body1;
    Core::SmartPtr<RigidBody> body2;

private:
    // Kept by the engine whose list holds the joint; not saved.
    bool listed = false;
};

} // namespace Physics2D
