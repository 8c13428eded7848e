/*
 * Gives joints the shared means to fill their solver rows and to save and load their common state.
 * WriteRow and LinkRow write into the arrays that rows points to, and do nothing for a row outside
 * the count or an array that is absent.
 */
#include "Physics_Joint.h"

#include "Core_ScriptBinding.h"
#include "Physics_RigidBody.h"
#include "Physics_Stream.h"

namespace Physics2D
{

void Joint::PushToScript(lua_State* state)
{
    LuaBinding::PushObject(state, this, "Joint");
}

void Joint::WriteRow(uint32_t k, const float (&jacobian)[6], float target, float softness, float lower, float upper)
{
    if (k >= rows.count || rows.jacobian == nullptr)
        return;
    // Six Jacobian values a row, so row 2 starts at float 12.
    float* J = rows.jacobian + 6 * static_cast<std::size_t>(k);
    for (int i = 0; i < 6; ++i)
        J[i] = jacobian[i];
    rows.target[k] = target;
    rows.softness[k] = softness;
    rows.lowerBound[k] = lower;
    rows.upperBound[k] = upper;
}

void Joint::LinkRow(uint32_t k, int32_t normalRow, float coefficient)
{
    if (k >= rows.count || rows.link == nullptr)
        return;
    rows.link[k].normalRow = normalRow;
    rows.link[k].coefficient = coefficient;
}

void Joint::Save(Core::File& file)
{
    file.WriteValue(type);
    file.WriteValue(rowCount);
    file.WriteValue(rowsThisPass);
    file.WriteValue(active);
    file.WriteValue(errorReduction);
    // This flag belongs to the solver, not the joint: every joint's record carries it, and loading
    // any joint sets it for all.
    file.WriteValue(ConstraintSolver::GetCorrectionFlag());
    file.WriteValue(flag);
    file.WriteObject(body1.Get());
    file.WriteObject(body2.Get());
}

void Joint::Load(Core::File& file)
{
    Stream::Read(file, type);
    Stream::Read(file, rowCount);
    Stream::Read(file, rowsThisPass);
    Stream::Read(file, active);
    Stream::Read(file, errorReduction);
    uint8_t correction = 0;
    if (Stream::Read(file, correction))
        ConstraintSolver::SetCorrectionFlag(correction);
    Stream::Read(file, flag);
    Core::ReadSmartPointer(file, body1);
    Core::ReadSmartPointer(file, body2);

    // The row count sizes the solver's arrays and the rows the kind writes.
    if (rowCount > GetMaximumRowCount())
    {
        // The count is clamped as well as reported, so a joint kept after the error still stays
        // within its maximum.
        file.SetReadError();
        rowCount = GetMaximumRowCount();
    }
    if (rowsThisPass > GetMaximumRowCount() + 1)
        rowsThisPass = rowCount;
}

} // namespace Physics2D
