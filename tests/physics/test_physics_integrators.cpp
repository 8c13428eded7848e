/*
 * Steps the three integrators over slopes with known answers, then sends solvers through their
 * saved records. Each solver holds its state, its time and a derivative function; Step calls the
 * function and advances the other two. The record carries state and time but not the function, so
 * a loaded solver needs SetDerivative before its first Step.
 */
#include "Core_File.h"
#include "Physics_ODESolverEuler.h"
#include "Physics_ODESolverHeun.h"
#include "Physics_ODESolverRungeKuttaN4.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>

using namespace Physics2D;

namespace
{
void ConstantSlope(float, const float*, float* output, RigidBody*)
{
    output[0] = 10.0f;
    output[1] = 0.0f;
    output[2] = -1.0f;
}

// f(y) = y, reading every input before writing (input and output may alias).
void Growth(float, const float* input, float* output, RigidBody*)
{
    const float y0 = input[0];
    output[0] = y0;
}

using Factory = std::function<ODESolver*(Derivative, const std::vector<float>&)>;

// Lets one loop run over every integrator. make returns a new solver that the caller must own,
// which the tests do by putting it into a SmartPtr at once.
struct Kind
{
    const char* name;
    Factory make;
};

const Kind kinds[] = {
    {"Euler", [](Derivative f, const std::vector<float>& s) -> ODESolver* { return new ODESolverEuler(f, s, nullptr); }},
    {"Heun", [](Derivative f, const std::vector<float>& s) -> ODESolver* { return new ODESolverHeun(f, s, nullptr); }},
    {"RungeKutta",
     [](Derivative f, const std::vector<float>& s) -> ODESolver* { return new ODESolverRungeKuttaN4(f, s, nullptr); }},
};
} // namespace

TEST(PhysicsIntegrators, EulerStepsAConstantSlope)
{
    Core::SmartPtr<ODESolver> solver(new ODESolverEuler(&ConstantSlope, {1.0f, 2.0f, 3.0f}, nullptr));
    solver->Step(0.1f);
    EXPECT_FLOAT_EQ(solver->GetState()[0], 2.0f);
    EXPECT_FLOAT_EQ(solver->GetState()[1], 2.0f);
    EXPECT_FLOAT_EQ(solver->GetState()[2], 2.9f);
    EXPECT_FLOAT_EQ(solver->GetTime(), 0.1f);
}

TEST(PhysicsIntegrators, EveryKindAgreesOnASlopeThatIgnoresTheState)
{
    for (const Kind& kind : kinds)
    {
        SCOPED_TRACE(kind.name);
        Core::SmartPtr<ODESolver> solver(kind.make(&ConstantSlope, {1.0f, 2.0f, 3.0f}));
        solver->Step(0.1f);
        // Runge-Kutta's weights sum to 1.000002.
        EXPECT_NEAR(solver->GetState()[0], 2.0f, 3e-6f);
        // The same excess weight matters less here: the change is only -0.1, so it adds about
        // 2e-7.
        EXPECT_NEAR(solver->GetState()[2], 2.9f, 1e-6f);
    }
}

TEST(PhysicsIntegrators, ExponentialGrowthShowsEachMethodsOrder)
{
    // In the order of kinds. From 1 with a step of 0.1, Euler adds 0.1 * 1; Heun averages the
    // slopes 1 and 1.1 and adds 0.105; Runge-Kutta comes within the tolerance of e^0.1.
    const float expected[] = {1.1f, 1.105f, 1.105171f};
    for (int i = 0; i < 3; ++i)
    {
        SCOPED_TRACE(kinds[i].name);
        Core::SmartPtr<ODESolver> solver(kinds[i].make(&Growth, {1.0f}));
        solver->Step(0.1f);
        EXPECT_NEAR(solver->GetState()[0], expected[i], 1e-6f);
        solver->Step(0.1f);
        EXPECT_FLOAT_EQ(solver->GetTime(), 0.2f);
    }
}

TEST(PhysicsIntegrators, RungeKuttaRecordHoldsSixSequencesWithTheTimeAfterTheSecond)
{
    Core::SmartPtr<ODESolver> solver(new ODESolverRungeKuttaN4(&Growth, {1.0f, 2.0f, 3.0f}, nullptr));
    solver->Step(0.5f);
    Core::MemoryFile file;
    solver->Save(file);
    // Each sequence is a 4-byte count and three floats, 16 bytes, so six of them and the time make
    // 100. The time follows two sequences, at byte 32.
    ASSERT_EQ(file.GetSize(), 6u * (4 + 12) + 4);
    float time = 0.0f;
    std::memcpy(&time, file.GetData() + 2 * 16, sizeof(float));
    EXPECT_FLOAT_EQ(time, 0.5f);

    Core::SmartPtr<ODESolver> loaded(new ODESolverRungeKuttaN4());
    loaded->Load(file);
    EXPECT_FALSE(file.HasReadError());
    EXPECT_EQ(loaded->GetState(), solver->GetState());
    EXPECT_FLOAT_EQ(loaded->GetTime(), 0.5f);
    // The loaded solver steps like the original once it has its derivative.
    loaded->SetDerivative(&Growth);
    solver->Step(0.25f);
    loaded->Step(0.25f);
    EXPECT_EQ(loaded->GetState(), solver->GetState());
}

TEST(PhysicsIntegrators, BadSequenceCountsFailTheLoadWithoutOversizedSequences)
{
    struct Case
    {
        const char* name;
        std::vector<uint32_t> words;  // u32 words of the record
    };
    const uint32_t one = 0x3F800000u;  // 1.0f
    // The first record claims a million floats but holds one. The second reads as a state of two
    // values, a work sequence of one and a time of 0: each count fits the data, but the two
    // disagree.
    const Case cases[] = {
        {"count past the end", {1000000u, one}},
        {"work shorter than state", {2u, one, one, 1u, one, 0u}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Core::MemoryFile file(c.words.data(), c.words.size() * sizeof(uint32_t));
        Core::SmartPtr<ODESolver> solver(new ODESolverEuler());
        solver->Load(file);
        EXPECT_TRUE(file.HasReadError());
        solver->SetDerivative(&Growth);
        solver->Step(0.1f);  // must stay within its sequences
    }
}
