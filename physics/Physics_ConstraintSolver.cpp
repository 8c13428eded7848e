#include "Physics_ConstraintSolver.h"

#include "Physics_PhysicsEngine.h"
#include "Physics_RigidBody.h"
#include "Physics_Stream.h"

#include <algorithm>
#include <cstdint>

namespace Physics2D
{

namespace
{
uint8_t correctionFlag = 0;

// Warm-started multipliers start at nine tenths of the last pass's.
constexpr float WarmStartFactor = 0.9f;

// Accelerations of a row whose body has no slot (not expected) land here.
float spareAcceleration[3] = {0.0f, 0.0f, 0.0f};

// Whether two acceleration triples share memory (one body on both sides).
bool Overlap(const float* a, const float* b)
{
    const auto x = reinterpret_cast<std::uintptr_t>(a);
    const auto y = reinterpret_cast<std::uintptr_t>(b);
    return (x > y ? x - y : y - x) < 3 * sizeof(float);
}

float* AccelerationOf(RigidBody* body)
{
    float* slot = body != nullptr ? body->GetConstraintAcceleration() : nullptr;
    return slot != nullptr ? slot : spareAcceleration;
}
// The arrays one sweep reads and writes.
struct SweepRows
{
    const float* jacobian;
    const float* massScaled;
    const float* rightHandSide;
    const float* diagonal;
    const int32_t* linkedRow;
    const float* coefficient;
    float* lowerBound;
    float* upperBound;
    float* multiplier;
};

// One projected Gauss-Seidel step on row i. a1 and a2 hold the
// accelerations of the row's bodies (x, y, angular); they may be copies the
// caller keeps in registers across a run, or overlap when both sides are one
// body.
[[gnu::always_inline]] inline void SolveRow(const SweepRows& rows, std::size_t i, float* a1, float* a2)
{
    const float* J = rows.jacobian + 6 * i;
    const float* B = rows.massScaled + 6 * i;
    const float old = rows.multiplier[i];
    float delta = rows.rightHandSide[i] - old * rows.diagonal[i] - (J[0] * a1[0] + J[1] * a1[1] + J[2] * a1[2]) -
                  (J[3] * a2[0] + J[4] * a2[1] + J[5] * a2[2]);
    const int32_t normal = rows.linkedRow[i];
    if (normal >= 0)
    {
        rows.upperBound[i] = rows.multiplier[static_cast<std::size_t>(normal)] * rows.coefficient[i];
        rows.lowerBound[i] = -rows.upperBound[i];
    }
    // The lower bound is tested first; a value equal to a bound stays.
    const float low = rows.lowerBound[i];
    const float high = rows.upperBound[i];
    const float x = old + delta;
    float value = x;
    if (x < low)
    {
        value = low;
        delta = low - old;
    }
    else if (x > high)
    {
        value = high;
        delta = high - old;
    }
    rows.multiplier[i] = value;
    a1[0] += delta * B[0];
    a1[1] += delta * B[1];
    a1[2] += delta * B[2];
    a2[0] += delta * B[3];
    a2[1] += delta * B[4];
    a2[2] += delta * B[5];
}
} // namespace

uint8_t ConstraintSolver::GetCorrectionFlag()
{
    return correctionFlag;
}

void ConstraintSolver::SetCorrectionFlag(uint8_t value)
{
    correctionFlag = value;
}

void ConstraintSolver::SetMode(uint8_t value)
{
    mode = value;
    correctionFlag = value;
}

void ConstraintSolver::Resize(uint32_t rows, uint32_t bodies)
{
    rowCount = rows;
    bool regrown = false;
    if (rows > rowCapacity)
    {
        rowCapacity = rows;
        const std::size_t n = rows;
        jacobians.assign(6 * n, 0.0f);
        massScaled.assign(6 * n, 0.0f);
        links.clear();
        links.resize(n);
        targets.assign(n, 0.0f);
        softness.assign(n, 0.0f);
        diagonal.assign(n, 0.0f);
        rightHandSides.assign(n, 0.0f);
        lowerBounds.assign(n, 0.0f);
        upperBounds.assign(n, 0.0f);
        multipliers.assign(n, 0.0f);
        rowAccelerations.assign(2 * n, nullptr);
        linkedRows.assign(n, -1);
        linkCoefficients.assign(n, 0.0f);
        runStarts.assign(n + 1, 0);
        regrown = true;
    }

    bodyCount = bodies;
    if (bodies > bodyCapacity)
    {
        bodyCapacity = bodies;
        accelerations.assign(3 * static_cast<std::size_t>(bodies), 0.0f);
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
        if (regrown)
            std::fill_n(multipliers.begin(), n, 0.0f);
        for (std::size_t i = 0; i < n; ++i)
        {
            links[i].normalRow = -1;
            links[i].coefficient = 0.0f;
        }
    }
    if (bodies != 0)
        std::fill(accelerations.begin(), accelerations.end(), 0.0f);
}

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

void ConstraintSolver::ComputeRightHandSides(float inverseStep)
{
    for (uint32_t i = 0; i < rowCount; ++i)
    {
        if (mode == CorrectionMode)
        {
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

void ConstraintSolver::PrepareRows(float inverseStep)
{
    const std::size_t n = rowCount;
    runCount = 0;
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
        B[0] = m1 * J[0];
        B[1] = m1 * J[1];
        B[2] = i1 * J[2];
        B[3] = m2 * J[3];
        B[4] = m2 * J[4];
        B[5] = i2 * J[5];
        float* a1 = AccelerationOf(body1);
        float* a2 = AccelerationOf(body2);
        if (i == 0 || a1 != rowAccelerations[2 * i - 2] || a2 != rowAccelerations[2 * i - 1])
            runStarts[runCount++] = static_cast<uint32_t>(i);
        rowAccelerations[2 * i] = a1;
        rowAccelerations[2 * i + 1] = a2;
        const int32_t normal = links[i].normalRow;
        linkedRows[i] = normal >= 0 && static_cast<std::size_t>(normal) < n ? normal : -1;
        linkCoefficients[i] = links[i].coefficient;
    }
    runStarts[runCount] = static_cast<uint32_t>(n);
}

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
        const float d = denominator == 0.0f ? 0.0f : relaxation / denominator;
        for (int k = 0; k < 6; ++k)
            J[k] *= d;
        rightHandSides[i] *= d;
        diagonal[i] = softness[i] * d;
    }
}

// The sweeps go run by run: rows that share their two bodies work on local
// copies of the accelerations, written back when the run ends. The float
// operations and their order are exactly those of visiting row by row.
void ConstraintSolver::RunSweeps()
{
    const SweepRows rows{jacobians.data(),      massScaled.data(),  rightHandSides.data(),
                         diagonal.data(),       linkedRows.data(),  linkCoefficients.data(),
                         lowerBounds.data(),    upperBounds.data(), multipliers.data()};
    const uint32_t* const starts = runStarts.data();
    float* const* const slots = rowAccelerations.data();
    for (uint32_t sweep = 0; sweep < iterations; ++sweep)
    {
        for (uint32_t run = 0; run < runCount; ++run)
        {
            const std::size_t first = starts[run];
            const std::size_t end = starts[run + 1];
            float* slot1 = slots[2 * first];
            float* slot2 = slots[2 * first + 1];
            if (Overlap(slot1, slot2))
            {
                for (std::size_t i = first; i < end; ++i)
                    SolveRow(rows, i, slot1, slot2);
                continue;
            }
            float a1[3] = {slot1[0], slot1[1], slot1[2]};
            float a2[3] = {slot2[0], slot2[1], slot2[2]};
            for (std::size_t i = first; i < end; ++i)
                SolveRow(rows, i, a1, a2);
            slot1[0] = a1[0];
            slot1[1] = a1[1];
            slot1[2] = a1[2];
            slot2[0] = a2[0];
            slot2[1] = a2[1];
            slot2[2] = a2[2];
        }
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
    RunSweeps();
}

void ConstraintSolver::Save(Core::File& file) const
{
    file.WriteValue(iterations);
    file.WriteValue(warmStart);
    file.WriteValue(relaxation);
}

void ConstraintSolver::Load(Core::File& file)
{
    Stream::Read(file, iterations);
    Stream::Read(file, warmStart);
    Stream::Read(file, relaxation);
}

} // namespace Physics2D
