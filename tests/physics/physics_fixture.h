#pragma once

// Shared set-up of the physics tests: the engine's settings are process-wide,
// so every test starts from the defaults with one engine of its own; a script
// state with the physics tables for the tests of the script entries.

#include "Core_File.h"
#include "Physics_Contact.h"
#include "Physics_GravityForce.h"
#include "Physics_PhysicsEngine.h"
#include "Physics_RigidBody.h"
#include "LuaChunks.h"
#include "Physics_Script.h"

#include <gtest/gtest.h>
#include <lua.hpp>

#include <bit>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace PhysicsTest
{

using namespace Physics2D;

// One frame at 60 fps.
inline constexpr float Frame = 1.0f / 60.0f;

// Earth's gravity on the body, pulling down.
inline void AddGravity(RigidBody& body)
{
    body.AddForce(Core::SmartPtr<Force>(MARROW_NEW GravityForce(Math::Vector2D(0.0f, -1.0f), 9.8f)));
}

// The object written to a memory file and read back as a new one; the read
// is expected to succeed.
template <class T>
Core::SmartPtr<T> SaveAndLoad(T& object)
{
    Core::MemoryFile file;
    file.WriteObject(&object);
    Core::SmartPtr<T> loaded;
    Core::ReadSmartPointer(file, loaded);
    EXPECT_FALSE(file.HasReadError());
    return loaded;
}

// Both passes of a frame, frames times.
inline void RunFrames(PhysicsEngine& engine, int frames)
{
    for (int i = 0; i < frames; ++i)
    {
        engine.Update(Frame);
        engine.PostCollisionUpdate(Frame);
    }
}

inline void ResetProcessValues(PhysicsEngine& engine)
{
    engine.SetScale(1.0f);
    PhysicsEngine::SetMaximumSimulationStep(0.02f);
    RigidBody::SetMaximumAngularSpeed(6.2831855f);
    ConstraintSolver::SetCorrectionFlag(0);
}

// A body of mass 1 and the given inertia at a position, Euler integration.
inline Core::SmartPtr<RigidBody> MakeBody(const Math::Point2D& position, float mass = 1.0f, float inertia = 0.0f,
                                          uint32_t kind = 0)
{
    Core::SmartPtr<RigidBody> body(
        MARROW_NEW RigidBody(MassProperties(mass, inertia, Math::Point2D(0.0f, 0.0f)), kind, nullptr, nullptr, nullptr));
    body->SetPosition(position);
    return body;
}

class PhysicsFixture : public ::testing::Test
{
protected:
    PhysicsFixture() : engine(MARROW_NEW PhysicsEngine()) { ResetProcessValues(*engine); }
    ~PhysicsFixture() override { ResetProcessValues(*engine); }

    // Sets the process-wide step as a pass of dt does, without moving bodies.
    static void SetStep(float dt) { PhysicsEngine::SetStep(dt); }

    Core::SmartPtr<PhysicsEngine> engine;
};

// A script state with the physics tables, the point, vector and matrix
// constructors the scripting host provides, and the test's engine as global
// "engine".
class PhysicsScriptFixture : public PhysicsFixture
{
public:
    PhysicsScriptFixture() : state(luaL_newstate())
    {
        luaL_openlibs(state);
        Script::RegisterTables(state);
        Run("function CreatePoint() return {} end\n"
            "function CreateVector() return {} end\n"
            "function CreateMatrix() return {} end");
        engine->PushToScript(state);
        lua_setglobal(state, "engine");
    }

    ~PhysicsScriptFixture() override { lua_close(state); }

    // Runs a chunk; returns the error text, empty on success.
    std::string Run(const std::string& code) { return TestSupport::RunChunk(state, code); }
    double Number(const std::string& expression) { return TestSupport::EvaluateNumber(state, expression); }

    // Runs code and answers its one result through tostring.
    std::string Answer(const std::string& code)
    {
        const std::string error = Run("answer = tostring(" + code + ")");
        if (!error.empty())
            return error;
        lua_getglobal(state, "answer");
        std::string text = lua_tostring(state, -1);
        lua_pop(state, 1);
        return text;
    }

    template <class T>
    void SetGlobal(const char* name, T* object)
    {
        object->PushToScript(state);
        lua_setglobal(state, name);
    }

    lua_State* state;
};

inline void ExpectNear(const Math::Vector2D& actual, float x, float y, float tolerance = 1e-5f)
{
    EXPECT_NEAR(actual.x, x, tolerance);
    EXPECT_NEAR(actual.y, y, tolerance);
}

// Position, orientation, velocity and angular velocity of each body in the
// table (six values a body), as bit patterns.
inline std::vector<uint32_t> Snapshot(const PhysicsEngine& engine)
{
    std::vector<uint32_t> bits;
    for (const Core::SmartPtr<RigidBody>& body : engine.GetRigidBodies())
    {
        if (body == nullptr)
            continue;
        for (float value : {body->GetPosition().x, body->GetPosition().y, body->GetOrientationRadians(),
                            body->GetVelocity().x, body->GetVelocity().y, body->GetAngularVelocityRadians()})
            bits.push_back(std::bit_cast<uint32_t>(value));
    }
    return bits;
}

} // namespace PhysicsTest
