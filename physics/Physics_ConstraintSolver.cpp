/*
 * Solves the rows of joints and contacts for one pass by projected Gauss-Seidel sweeps. Resize
 * clears the arrays, callers fill their rows through GetRows, and Solve turns them into
 * multipliers and body accelerations. Within Solve the order is fixed: right-hand sides need the
 * unscaled Jacobians, the warm start needs the mass-scaled rows, and normalizing then overwrites
 * the Jacobians in place. The rows are packed in visiting order for the sweeps, which write
 * accelerations straight into the bodies' slots, while multipliers and bounds are copied back
 * afterwards.
 */
#include "Physics_ConstraintSolver.h"

#include "Core_ProcessValue.h"
#include "Physics_PassArrays.h"
#include "Physics_PhysicsEngine.h"
#include "Physics_RigidBody.h"
#include "Physics_Stream.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace Physics2D
{

namespace
{
// Set by the pass's mode and by every joint record read; the contacts'
// rows read it.
Core::ProcessValue<uint8_t> correctionFlag("Physics2D::ConstraintSolver correction flag", 0);

// Warm-started multipliers start at nine tenths of the last pass's.
constexpr float WarmStartFactor = 0.9f;

// Accelerations of a row whose body has no slot of this solver (not
// expected) land here.
alignas(16) float spareAcceleration[ConstraintSolver::SlotStride] = {0.0f, 0.0f, 0.0f, 0.0f};
} // namespace

uint8_t ConstraintSolver::GetCorrectionFlag()
{
    return correctionFlag;
}

void ConstraintSolver::SetCorrectionFlag(uint8_t value)
{
    correctionFlag = value;
}

// Sets the solver's own mode and the flag that all solvers share. Solve goes by the mode alone, so
// a later change of the flag does not alter how the right-hand sides are computed.
void ConstraintSolver::SetMode(uint8_t value)
{
    mode = value;
    correctionFlag = value;
}

// Sets the counts for a pass and clears what the callers fill in. Capacities only grow, so a
// smaller pass reuses the larger arrays. Multipliers outlive the call unless the row arrays grew,
// because the warm start takes them from the pass before, matched by row index.
void ConstraintSolver::Resize(uint32_t rows, uint32_t bodies)
{
    rowCount = rows;
    bool regrown = false;
    if (rows > rowCapacity)
    {
        rowCapacity = rows;
        const std::size_t n = rows;
        AssignForPass(jacobians, 6 * n, 0.0f);
        AssignForPass(massScaled, 6 * n, 0.0f);
        AssignForPass(links, n, ConstraintRowLink());
        AssignForPass(targets, n, 0.0f);
        AssignForPass(softness, n, 0.0f);
        AssignForPass(diagonal, n, 0.0f);
        AssignForPass(rightHandSides, n, 0.0f);
        AssignForPass(lowerBounds, n, 0.0f);
        AssignForPass(upperBounds, n, 0.0f);
        AssignForPass(multipliers, n, 0.0f);
        AssignForPass(rowAccelerations, 2 * n, nullptr);
        regrown = true;
    }

    bodyCount = bodies;
    if (bodies > bodyCapacity)
    {
        bodyCapacity = bodies;
        AssignForPass(accelerations, SlotStride * static_cast<std::size_t>(bodies), 0.0f);
    }

    if (rows != 0)
    {
        const std::size_t n = rows;
        std::fill_n(jacobians.begin(), 6 * n, 0.0f);
        std::fill_n(massScaled.begin(), 6 * n, 0.0f);
        std::fill_n(targets.begin(), n, 0.0f);
        std::fill_n(softness.begin(), n, 0.0f);
        std::fill_n(lowerBounds.begin(), n, 0.0f);
        std::fill_n(upperBounds.begin(), n, 0.0f);
        // After growth there are no earlier multipliers to start from, so all begin at zero.
        if (regrown)
            std::fill_n(multipliers.begin(), n, 0.0f);
        for (std::size_t i = 0; i < n; ++i)
        {
            // Unlinks the row; a joint or contact that wants friction bounds sets both fields
            // again. The link's two bodies are not cleared here.
            links[i].normalRow = -1;
            links[i].coefficient = 0.0f;
        }
    }
    if (bodies != 0)
        std::fill(accelerations.begin(), accelerations.end(), 0.0f);
}

// Makes room ahead of a pass without touching the counts or the capacities Resize compares with,
// so a later Resize still takes its growing branch.
void ConstraintSolver::ReserveRoom(uint32_t rows, uint32_t bodies)
{
    const std::size_t n = rows;
    for (std::vector<float>* perRow :
         {&targets, &softness, &diagonal, &rightHandSides, &lowerBounds, &upperBounds, &multipliers})
        ReserveAhead(*perRow, n);
    ReserveAhead(jacobians, 6 * n);
    ReserveAhead(massScaled, 6 * n);
    ReserveAhead(links, n);
    ReserveAhead(rowAccelerations, 2 * n);
    ReserveAhead(dependencies, n);
    ReserveAhead(visitOrder, n);
    ReserveAhead(visitPlace, n);
    ReserveAhead(sweepRows, n);
    ReserveAhead(accelerations, SlotStride * static_cast<std::size_t>(bodies));
    // The sweeps and the islands know the bodies by key, one more for the
    // spare slot.
    sweepOrder.ReserveRoom(rows, bodies + 1);
    islandReuse.ReserveRoom(rows, bodies + 1);
}

// Gives a caller direct pointers into the arrays, good until Resize next grows them. An empty or
// out-of-range request gets the default view. Each row owns six Jacobian floats, three for each
// body: row 2 starts at float 12.
ConstraintRows ConstraintSolver::GetRows(uint32_t row, uint32_t count)
{
    ConstraintRows rows;
    if (count == 0 || row + count > rowCount)
        return rows;
    rows.jacobian = &jacobians[6 * static_cast<std::size_t>(row)];
    rows.target = &targets[row];
    rows.softness = &softness[row];
    rows.lowerBound = &lowerBounds[row];
    rows.upperBound = &upperBounds[row];
    rows.link = &links[row];
    rows.count = count;
    return rows;
}

// Sets each right-hand side to target / step - J u, where u is the acceleration the forces give
// plus the present velocity over the step. A row thus asks only for what the forces leave undone.
// Must run before NormalizeRows, which scales both J and these values.
void ConstraintSolver::ComputeRightHandSides(float inverseStep)
{
    for (uint32_t i = 0; i < rowCount; ++i)
    {
        if (mode == CorrectionMode)
        {
            // Correction rows ignore velocity and force: with an inverse step of 60, a target of
            // 0.5 gives 30.
            rightHandSides[i] = inverseStep * targets[i];
            continue;
        }
        // u = the velocity each body would reach by its forces alone, over the step.
        float u[6];
        RigidBody* bodies[2] = {links[i].body1.Get(), links[i].body2.Get()};
        for (int b = 0; b < 2; ++b)
        {
            const RigidBody* body = bodies[b];
            float* out = &u[3 * b];
            if (body == nullptr)
            {
                out[0] = out[1] = out[2] = 0.0f;
                continue;
            }
            const MassProperties& mass = body->GetMassProperties();
            out[0] = mass.GetInverseMass() * body->GetForceSum().x + inverseStep * body->GetVelocity().x;
            out[1] = mass.GetInverseMass() * body->GetForceSum().y + inverseStep * body->GetVelocity().y;
            out[2] = mass.GetInverseInertia() * body->GetTorqueSum() + inverseStep * body->GetAngularVelocityRadians();
        }
        const float* J = &jacobians[6 * static_cast<std::size_t>(i)];
        float sum = 0.0f;
        for (int k = 0; k < 6; ++k)
            sum += J[k] * u[k];
        rightHandSides[i] = inverseStep * targets[i] - sum;
    }
}

// Turns a slot's address into the body's index: with a stride of four, an address eight floats in
// is key 2. Any address outside the slots in use gives bodyCount, the key shared by everything
// that lands in the spare slot.
uint32_t ConstraintSolver::BodyKey(const float* acceleration) const
{
    const float* first = accelerations.data();
    if (acceleration >= first && acceleration < first + SlotStride * static_cast<std::size_t>(bodyCount))
        return static_cast<uint32_t>(static_cast<std::size_t>(acceleration - first) / SlotStride);
    return bodyCount;
}

// Tests against the whole array, including slots past the current body count, unlike BodyKey.
bool ConstraintSolver::HoldsAcceleration(const float* acceleration) const
{
    const float* first = accelerations.data();
    return acceleration != nullptr && acceleration >= first && acceleration < first + accelerations.size();
}

// A body whose slot pointer is null or lies outside this solver's slots in use gets the spare one,
// so the sweeps never need a null check.
float* ConstraintSolver::AccelerationOf(const RigidBody* body) const
{
    float* slot = body != nullptr ? body->GetConstraintAcceleration() : nullptr;
    return slot != nullptr && BodyKey(slot) != bodyCount ? slot : spareAcceleration;
}

// Scales the softness by the inverse step and derives for each row the mass-scaled Jacobian, the
// two acceleration slots and the dependencies that order the sweep. The softness is changed in
// place, so this runs once for each filling of the rows.
void ConstraintSolver::PrepareRows(float inverseStep)
{
    const std::size_t n = rowCount;
    ResizeForPass(dependencies, n);
    for (std::size_t i = 0; i < n; ++i)
    {
        softness[i] = softness[i] * inverseStep;
        RigidBody* body1 = links[i].body1.Get();
        RigidBody* body2 = links[i].body2.Get();
        const float m1 = body1 != nullptr ? body1->GetMassProperties().GetInverseMass() : 0.0f;
        const float i1 = body1 != nullptr ? body1->GetMassProperties().GetInverseInertia() : 0.0f;
        const float m2 = body2 != nullptr ? body2->GetMassProperties().GetInverseMass() : 0.0f;
        const float i2 = body2 != nullptr ? body2->GetMassProperties().GetInverseInertia() : 0.0f;
        const float* J = &jacobians[6 * i];
        float* B = &massScaled[6 * i];
        // B is the acceleration a unit multiplier gives each body: an inverse mass of 0.5 and a J
        // of 2 give 1. A missing body has inverse mass 0 and so takes nothing.
        B[0] = m1 * J[0];
        B[1] = m1 * J[1];
        B[2] = i1 * J[2];
        B[3] = m2 * J[3];
        B[4] = m2 * J[4];
        B[5] = i2 * J[5];
        float* a1 = AccelerationOf(body1);
        float* a2 = AccelerationOf(body2);
        rowAccelerations[2 * i] = a1;
        rowAccelerations[2 * i + 1] = a2;

        // A body without inverse mass and inertia only ever adds zeros to
        // its accelerations, which start at +0 and so stay +0: its side of a
        // row orders nothing. (The spare slot is excluded: bodies without a
        // slot of their own share it, and they may move it.)
        const uint32_t key1 = BodyKey(a1);
        const uint32_t key2 = BodyKey(a2);
        const bool fixed1 = m1 == 0.0f && i1 == 0.0f && key1 != bodyCount;
        const bool fixed2 = m2 == 0.0f && i2 == 0.0f && key2 != bodyCount;
        const int32_t normal = links[i].normalRow;
        // A normal row outside the current rows becomes -1, and the row then keeps its own bounds.
        dependencies[i] = {fixed1 ? RowDependency::Fixed : key1, fixed2 ? RowDependency::Fixed : key2,
                           normal >= 0 && static_cast<std::size_t>(normal) < n ? normal : -1, 0};
    }
}

// Starts the sweeps from the last pass's multipliers and adds their effect to the accelerations,
// which Resize set to zero. Both must change together: a sweep adds only the changes of a
// multiplier, so whatever it starts with has to be in the accelerations already.
void ConstraintSolver::ApplyWarmStart()
{
    const std::size_t n = rowCount;
    if (warmStart == 0)
    {
        std::fill_n(multipliers.begin(), n, 0.0f);
        return;
    }
    for (std::size_t i = 0; i < n; ++i)
    {
        multipliers[i] *= WarmStartFactor;
        const float* B = &massScaled[6 * i];
        float* a1 = rowAccelerations[2 * i];
        float* a2 = rowAccelerations[2 * i + 1];
        for (int k = 0; k < 3; ++k)
        {
            a1[k] += multipliers[i] * B[k];
            a2[k] += multipliers[i] * B[3 + k];
        }
    }
}

// Divides each row by its own response J B + softness, times the relaxation, so that a sweep needs
// no division. With a response of 2 and a relaxation of 1, d is 0.5 and a right-hand side of 4
// becomes 2. B stays unscaled, since it turns multiplier changes into accelerations.
void ConstraintSolver::NormalizeRows()
{
    const std::size_t n = rowCount;
    for (std::size_t i = 0; i < n; ++i)
    {
        float* J = &jacobians[6 * i];
        const float* B = &massScaled[6 * i];
        float dot = 0.0f;
        for (int k = 0; k < 6; ++k)
            dot += J[k] * B[k];
        const float denominator = dot + softness[i];
        // A row that can move nothing gets zeros throughout; only its bounds can then change its
        // multiplier.
        const float d = denominator == 0.0f ? 0.0f : relaxation / denominator;
        for (int k = 0; k < 6; ++k)
            J[k] *= d;
        rightHandSides[i] *= d;
        diagonal[i] = softness[i] * d;
    }
}

// Copies the rows into the order the sweeps visit them, leaving out those whose entry in solveRow
// is 0; null keeps all. Multipliers live in the packed rows from here until UnpackRows.
void ConstraintSolver::PackRows(const std::vector<uint8_t>* solveRow)
{
    // One key more than there are bodies, because rows that use the spare slot carry the key
    // bodyCount and must be ordered among themselves too.
    const std::vector<uint32_t>& allRows = sweepOrder.Build(dependencies, bodyCount + 1);
    visitOrder.clear();
    for (uint32_t i : allRows)
    {
        if (solveRow == nullptr || (*solveRow)[i] != 0)
            visitOrder.push_back(i);
    }
    const std::vector<uint32_t>& order = visitOrder;
    const std::size_t n = order.size();
    sweptCount = static_cast<uint32_t>(n);
    ResizeForPass(visitPlace, rowCount);
    // Maps a row's index to its packed place. Only visited rows get one, so a mask that keeps a
    // linked row has to keep its normal row as well.
    for (std::size_t k = 0; k < n; ++k)
        visitPlace[order[k]] = static_cast<uint32_t>(k);

    // Four vectors, two pointers and four 4-byte fields: 64 + 16 + 16 bytes.
    static_assert(sizeof(SweepRow) == 96, "a packed row fills one and a half cache lines");
    ResizeForPass(sweepRows, n);
    for (std::size_t k = 0; k < n; ++k)
    {
        const std::size_t i = order[k];
        const RowDependency& dependency = dependencies[i];
        const float* J = &jacobians[6 * i];
        const float* B = &massScaled[6 * i];
        SweepRow& row = sweepRows[k];
        const bool fixed1 = dependency.body1 == RowDependency::Fixed;
        const bool fixed2 = dependency.body2 == RowDependency::Fixed;
        row.jacobianXY = Float4{J[0], J[3], J[1], J[4]};
        row.jacobianZ = Float4{J[2], J[5], rightHandSides[i], diagonal[i]};
        // A fixed side's values are zeros already, some of them -0; +0
        // makes them its accelerations as well.
        row.massScaled1 = fixed1 ? Float4{0.0f, 0.0f, 0.0f, 0.0f} : Float4{B[0], B[1], B[2], 0.0f};
        row.massScaled2 = fixed2 ? Float4{0.0f, 0.0f, 0.0f, 0.0f} : Float4{B[3], B[4], B[5], 0.0f};
        // A fixed side uses its own zeros as its slot. Loads give zero and stores put zero back,
        // so the row needs no branch and never writes to a slot that other rows share.
        row.acceleration1 = fixed1 ? reinterpret_cast<float*>(&row.massScaled1) : rowAccelerations[2 * i];
        row.acceleration2 = fixed2 ? reinterpret_cast<float*>(&row.massScaled2) : rowAccelerations[2 * i + 1];
        row.multiplier = multipliers[i];
        row.normalRow = dependency.normalRow >= 0
                            ? static_cast<int32_t>(visitPlace[static_cast<std::size_t>(dependency.normalRow)])
                            : -1;
        // One field serves both kinds of row: a linked row works out its bounds in each step and
        // needs only the coefficient.
        row.lowerBoundOrCoefficient = row.normalRow >= 0 ? links[i].coefficient : lowerBounds[i];
        row.upperBound = upperBounds[i];
    }
}

namespace
{
using Float4 = float __attribute__((vector_size(16)));

Float4 Load4(const float* p)
{
    Float4 v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

void Store4(float* p, Float4 v)
{
    std::memcpy(p, &v, sizeof v);
}

// One projected Gauss-Seidel step on a packed row. The lanes do the float
// operations of the plain method in its order: J0 a1x + J1 a1y, plus J2 a1z,
// for each side at once; the delta of the multiplier against both; the
// friction bounds from the normal row; the clamp (lower bound first; a
// value equal to a bound stays); then the accelerations, the second side
// after the first, since both may be one body.
template <class Row>
[[gnu::always_inline]] inline void SolveRow(Row* rows, std::size_t k)
{
    Row& row = rows[k];
    float* const slot1 = row.acceleration1;
    float* const slot2 = row.acceleration2;
    const Float4 a1 = Load4(slot1);
    const Float4 a2 = Load4(slot2);
    const Float4 xy = __builtin_shufflevector(a1, a2, 0, 4, 1, 5);
    // Lanes 2 and 3 take the unused fourth accelerations, zeros, against the
    // right-hand side and the diagonal stored there.
    const Float4 z = __builtin_shufflevector(a1, a2, 2, 6, 3, 7);
    const Float4 products = row.jacobianXY * xy;
    // Lane 0 sums the first body's three products and lane 1 the second's; the other two lanes are
    // not read.
    const Float4 parts = (products + __builtin_shufflevector(products, products, 2, 3, 2, 3)) + row.jacobianZ * z;
    const float old = row.multiplier;
    float delta = row.RightHandSide() - old * row.Diagonal() - parts[0] - parts[1];
    float low = row.lowerBoundOrCoefficient;
    float high = row.upperBound;
    if (row.normalRow >= 0)
    {
        // The bounds follow the normal row's present multiplier: 10 with a coefficient of 0.5
        // allows -5 to 5. The upper one is stored for UnpackRows.
        high = rows[static_cast<std::size_t>(row.normalRow)].multiplier * row.lowerBoundOrCoefficient;
        low = -high;
        row.upperBound = high;
    }
    const float x = old + delta;
    const bool below = x < low;
    const bool clamp = below || x > high;
    const float bound = below ? low : high;
    row.multiplier = clamp ? bound : x;
    // A clamped row passes on only the change it really made: from 2 with a delta of -3 and a
    // lower bound of 0, the multiplier becomes 0 and the delta -2.
    delta = clamp ? bound - old : delta;
    const Float4 step{delta, delta, delta, delta};
    Store4(slot1, a1 + step * row.massScaled1);
    // Slot 2 is loaded afresh, not taken from a2: if both sides are one slot holding 1 and they
    // add 2 and 3, the result must be 6, not 4.
    Store4(slot2, Load4(slot2) + step * row.massScaled2);
}
} // namespace

// Rows run strictly in packed order, and each sees the accelerations left by those before it.
// Splitting or reordering the loop would change the result.
void ConstraintSolver::RunSweeps()
{
    SweepRow* const rows = sweepRows.data();
    const std::size_t n = sweptCount;
    for (uint32_t sweep = 0; sweep < iterations; ++sweep)
    {
        for (std::size_t k = 0; k < n; ++k)
            SolveRow(rows, k);
    }
}

// Writes multipliers and bounds back under the rows' own indices; rows that were not visited keep
// theirs. Accelerations need no copy.
void ConstraintSolver::UnpackRows()
{
    const std::vector<uint32_t>& order = visitOrder;
    for (std::size_t k = 0; k < order.size(); ++k)
    {
        const std::size_t i = order[k];
        const SweepRow& row = sweepRows[k];
        multipliers[i] = row.multiplier;
        // Without a sweep a linked row keeps the bounds it came with.
        if (row.normalRow >= 0 && iterations == 0)
            continue;
        // A linked row's low field holds the coefficient, so its lower bound is rebuilt from the
        // upper: 5 gives -5.
        lowerBounds[i] = row.normalRow >= 0 ? -row.upperBound : row.lowerBoundOrCoefficient;
        upperBounds[i] = row.upperBound;
    }
}

void ConstraintSolver::Solve()
{
    if (rowCount == 0)
        return;
    const float inverseStep = PhysicsEngine::GetSimulationInverseStep();

    ComputeRightHandSides(inverseStep);
    PrepareRows(inverseStep);
    ApplyWarmStart();
    NormalizeRows();
    if (!reuseIslands)
    {
        PackRows(nullptr);
        RunSweeps();
        UnpackRows();
        return;
    }
    // Begin picks the rows that need sweeping. End comes after UnpackRows so that its view shows
    // the final multipliers and bounds.
    PackRows(&islandReuse.Begin(ViewRows()));
    RunSweeps();
    UnpackRows();
    islandReuse.End(ViewRows());
}

// Lends the arrays without copying, so a view is good only until they are next resized. In Solve
// it is taken after NormalizeRows, so the Jacobians and right-hand sides in it are the scaled
// ones.
IslandRows ConstraintSolver::ViewRows()
{
    IslandRows rows;
    rows.dependencies = &dependencies;
    rows.jacobians = jacobians.data();
    rows.massScaled = massScaled.data();
    rows.rightHandSides = rightHandSides.data();
    rows.diagonal = diagonal.data();
    rows.links = links.data();
    rows.lowerBounds = lowerBounds.data();
    rows.upperBounds = upperBounds.data();
    rows.multipliers = multipliers.data();
    rows.accelerations = accelerations.data();
    rows.slotStride = SlotStride;
    rows.bodyCount = bodyCount;
    rows.iterations = iterations;
    rows.mode = mode == CorrectionMode ? 1 : 0;
    return rows;
}

void ConstraintSolver::Save(Core::File& file) const
{
    file.WriteValue(iterations);
    file.WriteValue(warmStart);
    file.WriteValue(relaxation);
}

// Reads the three settings in the order Save writes them; the two must change together. Mode, rows
// and multipliers are not part of the record.
void ConstraintSolver::Load(Core::File& file)
{
    Stream::Read(file, iterations);
    Stream::Read(file, warmStart);
    Stream::Read(file, relaxation);
}

} // namespace Physics2D
