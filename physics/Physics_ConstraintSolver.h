#pragma once

// The iterative constraint solver: projected Gauss-Seidel on accelerations.
// Each row asks J times the bodies' velocities after the step to equal its
// target, with its multiplier kept between a lower and an upper bound; a
// friction row may take its bounds from a linked normal row's multiplier.
// The result is an extra acceleration per body of the pass.
//
// The per-row data are parallel flat arrays sized to the largest pass seen
// so far and reused; nothing is allocated while the counts do not grow. The
// sweeps work on a packed copy of the rows in an order that gives the same
// bits as visiting them one by one (Physics_SweepOrder.h).

#include "Core_RecordFields.h"
#include "Core_SmartPtr.h"
#include "Physics_IslandReuse.h"
#include "Physics_RigidBody.h"
#include "Physics_SweepOrder.h"

#include <cstdint>
#include <vector>

namespace Core { class File; }

namespace Physics2D
{

// The bodies of a row and, for a friction row, the row whose multiplier
// bounds it (-1 for none) with its coefficient.
struct ConstraintRowLink
{
    Core::SmartPtr<RigidBody> body1;
    Core::SmartPtr<RigidBody> body2;
    int32_t normalRow = -1;
    float coefficient = 0.0f;
};

// Where a joint writes its rows: row k's Jacobian is the six values at
// jacobian + 6k (body 1 x, y, angular, body 2 x, y, angular); the per-row
// values are element k of the other arrays.
struct ConstraintRows
{
    float* jacobian = nullptr;
    float* target = nullptr;
    float* softness = nullptr;
    float* lowerBound = nullptr;
    float* upperBound = nullptr;
    ConstraintRowLink* link = nullptr;
    uint32_t count = 0;
};

class ConstraintSolver
{
    friend struct Core::RecordFields;

public:
    static constexpr uint8_t DynamicsMode = 0;
    static constexpr uint8_t CorrectionMode = 1;
    static constexpr std::size_t SlotStride = 4;

    ConstraintSolver() = default;
    ConstraintSolver(const ConstraintSolver&) = delete;
    ConstraintSolver& operator=(const ConstraintSolver&) = delete;

    void SetIterations(uint32_t count) { iterations = count; }
    uint32_t GetIterations() const { return iterations; }
    void SetWarmStart(bool enabled) { warmStart = enabled ? 1 : 0; }
    bool GetWarmStart() const { return warmStart != 0; }
    void SetRelaxation(float value) { relaxation = value; }
    float GetRelaxation() const { return relaxation; }
    // Islands of rows whose inputs repeat the last pass's bit for bit take
    // that pass's results instead of being solved again (on by default; the
    // results are the same either way).
    void SetReuseIslands(bool enabled) { reuseIslands = enabled; }
    // The islands of the last pass in a mode, and how many of them were
    // reused (0 and 0 while reuse is off).
    uint32_t GetIslandCount(uint8_t passMode) const { return islandReuse.GetIslandCount(passMode); }
    uint32_t GetReusedIslandCount(uint8_t passMode) const { return islandReuse.GetReusedIslandCount(passMode); }

    // Sets the mode and the process-wide correction flag.
    void SetMode(uint8_t value);
    static uint8_t GetCorrectionFlag();
    static void SetCorrectionFlag(uint8_t value);

    // Sizes the pass: clears the first rows (multipliers only when the
    // arrays were regrown) and every acceleration.
    void Resize(uint32_t rows, uint32_t bodies);
    // Gives every array of a pass room for up to rows rows and bodies bodies,
    // so that a pass within these counts allocates nothing. Changes no
    // result and no count.
    void ReserveRoom(uint32_t rows, uint32_t bodies);

    uint32_t GetRowCount() const { return rowCount; }
    uint32_t GetRowCapacity() const { return rowCapacity; }
    // The rows from row on, count of them.
    ConstraintRows GetRows(uint32_t row, uint32_t count);
    ConstraintRowLink& GetLink(uint32_t row) { return links[row]; }
    float GetMultiplier(uint32_t row) const { return multipliers[row]; }
    void SetMultiplier(uint32_t row, float value) { multipliers[row] = value; }
    float GetLowerBound(uint32_t row) const { return lowerBounds[row]; }
    float GetTarget(uint32_t row) const { return targets[row]; }
    float GetSoftness(uint32_t row) const { return softness[row]; }
    float GetUpperBound(uint32_t row) const { return upperBounds[row]; }
    // The three accelerations (x, y, angular) of the body in slot; slots
    // lie four floats apart, the fourth unused.
    float* GetAcceleration(uint32_t slot) { return &accelerations[SlotStride * static_cast<std::size_t>(slot)]; }
    // Whether acceleration is one of this solver's slots.
    bool HoldsAcceleration(const float* acceleration) const;

    void Solve();

    // Iterations (u32), warm start (byte), relaxation (f32).
    void Save(Core::File& file) const;
    void Load(Core::File& file);

private:
    using Float4 = float __attribute__((vector_size(16)));

    // A row as the sweeps use it, in visiting order: 96 bytes, so that the
    // rows of a large pass stay in the processor's second-level cache from
    // sweep to sweep. The Jacobian and the mass-scaled values are laid out
    // for four-wide arithmetic whose lanes do exactly the float operations
    // of the plain method.
    struct SweepRow
    {
        Float4 jacobianXY;   // J0, J3, J1, J4: x and y of both sides
        Float4 jacobianZ;    // J2, J5: the angular parts; right-hand side, diagonal
        Float4 massScaled1;  // B0, B1, B2, 0
        Float4 massScaled2;  // B3, B4, B5, 0
        // A side that never moves reads and writes its own mass-scaled
        // values, +0 throughout, which stand for its accelerations: zeros
        // that a zero change keeps zero. Rows that share the world body
        // then share no memory either.
        float* acceleration1;
        float* acceleration2;
        // Of a row that takes its bounds from a normal row: the coefficient,
        // and the upper bound of its last visit (the lower one is its
        // negation); of any other row, its two bounds.
        float lowerBoundOrCoefficient;
        float upperBound;
        float multiplier;
        int32_t normalRow;  // in visiting order; -1 for none

        float RightHandSide() const { return jacobianZ[2]; }
        float Diagonal() const { return jacobianZ[3]; }
    };

    void ComputeRightHandSides(float inverseStep);
    // Scales the rows by the bodies' inverse masses and notes each row's
    // acceleration slots and what orders it.
    void PrepareRows(float inverseStep);
    void ApplyWarmStart();
    void NormalizeRows();
    IslandRows ViewRows();
    // Packs the rows to solve: all of them, or those whose flag is 1.
    void PackRows(const std::vector<uint8_t>* solveRow);
    void RunSweeps();
    void UnpackRows();
    // A body's slot number; bodyCount for a slot outside this solver's.
    uint32_t BodyKey(const float* acceleration) const;
    float* AccelerationOf(const RigidBody* body) const;

    uint32_t iterations = 75;
    uint8_t warmStart = 0;
    float relaxation = 1.0f;
    std::vector<float> jacobians;
    std::vector<float> massScaled;
    uint32_t rowCount = 0;
    uint32_t rowCapacity = 0;
    std::vector<ConstraintRowLink> links;
    std::vector<float> targets;
    std::vector<float> softness;
    std::vector<float> diagonal;
    std::vector<float> rightHandSides;
    std::vector<float> lowerBounds;
    std::vector<float> upperBounds;
    std::vector<float> multipliers;
    std::vector<float> accelerations;
    uint32_t bodyCount = 0;
    uint32_t bodyCapacity = 0;
    uint8_t mode = DynamicsMode;
    std::vector<float*> rowAccelerations;
    std::vector<RowDependency> dependencies;
    SweepOrder sweepOrder;
    std::vector<uint32_t> visitOrder;  // the packed rows' indices
    uint32_t sweptCount = 0;           // their number
    std::vector<uint32_t> visitPlace;  // each row's place in the visiting order
    std::vector<SweepRow> sweepRows;
    bool reuseIslands = true;
    IslandReuse islandReuse;
};

} // namespace Physics2D
