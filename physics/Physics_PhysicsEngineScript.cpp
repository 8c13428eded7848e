// The engine's script table.

#include "Physics_PhysicsEngine.h"
#include "Physics_Script.h"

#include <lua.hpp>

#include <cmath>

namespace Physics2D::Script
{

namespace
{
using Engine = PhysicsEngine;

// The cast wraps a negative script number instead of rejecting it: -1 becomes 4294967295. No range
// is checked here, so every entry that takes an index relies on the engine method it calls to
// refuse one that names no body.
uint32_t CheckIndex(lua_State* state, int stackIndex)
{
    return static_cast<uint32_t>(LuaBinding::CheckInt(state, stackIndex));
}

// Shared by the rows of EngineEntries whose names stay callable but do no work. No argument is
// read and no result is returned, so a script that assigns the call's value gets nil.
int Empty(Engine&, lua_State*)
{
    return 0;
}

// Entries that change the engine's table and lists answer what they did,
// or nil when they refused and changed nothing.
int PushDone(lua_State* state, bool done)
{
    // A refusal is nil and not false, so a script should test the result for truth: comparing it
    // with false would miss the refusal.
    if (done)
        lua_pushboolean(state, 1);
    else
        lua_pushnil(state);
    return 1;
}

// The pointer is only borrowed. The callers pass Get() of a temporary SmartPtr, which lives until
// the end of their return statement and so covers the push made here.
int PushAdded(lua_State* state, Joint* added, const char* word)
{
    if (added == nullptr)
        lua_pushnil(state);
    else
        LuaBinding::PushObject(state, added, word);
    return 1;
}

// The body's index, or nil: a body some table lists (one the script got
// from the engine or a joint) and the static body are refused.
int AddRigidBody(Engine& engine, lua_State* state)
{
    // The number given to Has is the highest stack index the entry reads. When it fails the entry
    // returns no value at all, as opposed to the explicit nil of a refusal.
    if (!Has(state, 1))
        return 0;
    const uint32_t index = engine.AddRigidBody(ToRigidBody(state, 1));
    // Index 0 means refused, but Lua treats the number 0 as true. Turning it into nil lets a
    // script write a plain "if index then".
    if (index == 0)
        lua_pushnil(state);
    else
        PushNumber(state, index);
    return 1;
}

// A body a game object owns leaves the object too (its release callback).
int RemoveRigidBody(Engine& engine, lua_State* state)
{
    return PushDone(state, engine.RemoveRigidBody(CheckIndex(state, 1)));
}

int AddJoint(Engine& engine, lua_State* state)
{
    if (!Has(state, 3))
        return 0;
    // The indices are read into locals first because C++ leaves the evaluation order of call
    // arguments open; this way the script's arguments are checked from left to right. An index of
    // 0 ties that end to the static body, so 3 and 0 join body 3 to it.
    const uint32_t first = CheckIndex(state, 1);
    const uint32_t second = CheckIndex(state, 2);
    return PushAdded(state, engine.AddJoint(first, second, ToJoint(state, 3)).Get(), "Joint");
}

int RemoveJoint(Engine& engine, lua_State* state)
{
    if (!Has(state, 1))
        return 0;
    return PushDone(state, engine.RemoveJoint(ToJoint(state, 1)));
}

int AddContact(Engine& engine, lua_State* state)
{
    if (!Has(state, 3))
        return 0;
    const uint32_t first = CheckIndex(state, 1);
    const uint32_t second = CheckIndex(state, 2);
    // A contact arrives as a joint and is narrowed here. A joint of another kind, or a null one,
    // becomes null and is passed on without a check, so the engine decides the answer.
    Contact* contact = dynamic_cast<Contact*>(ToJoint(state, 3));
    return PushAdded(state, engine.AddContact(first, second, contact).Get(), "Contact");
}

int RemoveContact(Engine& engine, lua_State* state)
{
    if (!Has(state, 1))
        return 0;
    return PushDone(state, engine.RemoveContact(dynamic_cast<Contact*>(ToJoint(state, 1))));
}

int GetRigidBody(Engine& engine, lua_State* state)
{
    if (!Has(state, 1))
        return 0;
    // The SmartPtr returned is gone after this statement; the table's own reference keeps the body
    // alive. Nothing that could remove the body may come between this line and the push.
    RigidBody* body = engine.GetRigidBody(CheckIndex(state, 1)).Get();
    if (body != nullptr)
        body->PushToScript(state);
    else
        lua_pushnil(state);
    return 1;
}

int GetRigidBodyList(Engine& engine, lua_State* state)
{
    // An emptied slot leaves its key unset (nil).
    lua_newtable(state);
    // The position is kept as an absolute index because each pushed body moves the top of the
    // stack.
    const int table = lua_gettop(state);
    const PhysicsEngine::BodyTable& bodies = engine.GetRigidBodies();
    for (std::size_t i = 0; i < bodies.size(); ++i)
    {
        // Keys must equal the engine's 1-based indices, so gaps are kept and not closed up. With
        // slots 0 and 2 filled and slot 1 emptied, the keys are 1 and 3: ipairs would stop after
        // 1, while pairs visits both.
        if (bodies[i] == nullptr)
            continue;
        bodies[i]->PushToScript(state);
        // lua_rawseti pops the body just pushed, so the stack does not grow with the number of
        // bodies.
        lua_rawseti(state, table, static_cast<int>(i + 1));
    }
    return 1;
}

int SetMassProperties(Engine& engine, lua_State* state)
{
    if (!Has(state, 2))
        return 0;
    const uint32_t index = CheckIndex(state, 1);
    const MassProperties* properties = ToMassProperties(state, 2);
    // The null test must come first, since the right side dereferences the pointer. An argument
    // that is no mass properties object therefore answers false without reaching the engine.
    PushBool(state, properties != nullptr && engine.SetMassProperties(index, *properties));
    return 1;
}

int GetMassProperties(Engine& engine, lua_State* state)
{
    if (!Has(state, 2))
        return 0;
    const uint32_t index = CheckIndex(state, 1);
    // The second argument is an output: the engine writes into the script's own object, and the
    // returned boolean tells whether it succeeded.
    MassProperties* properties = ToMassProperties(state, 2);
    PushBool(state, properties != nullptr && engine.GetMassProperties(index, *properties));
    return 1;
}

int SetRigidBodyOrientation(Engine& engine, lua_State* state)
{
    if (!Has(state, 2))
        return 0;
    const uint32_t index = CheckIndex(state, 1);
    PushBool(state, engine.SetRigidBodyOrientation(index, LuaBinding::CheckFloat(state, 2)));
    return 1;
}

int SetRigidBodyVelocity(Engine& engine, lua_State* state)
{
    if (!Has(state, 2))
        return 0;
    const uint32_t index = CheckIndex(state, 1);
    Math::Vector2D velocity;
    // The engine is called only once the vector has been read, so an unreadable argument leaves
    // the body's velocity as it was.
    PushBool(state, ReadVectorArgument(state, 2, velocity) && engine.SetRigidBodyVelocity(index, velocity));
    return 1;
}

int GetRigidBodyVelocity(Engine& engine, lua_State* state)
{
    if (!Has(state, 2))
        return 0;
    const uint32_t index = CheckIndex(state, 1);
    Math::Vector2D velocity;
    // The engine is asked first, so when it refuses the index the script's vector is not written.
    // GetRigidBodyCenterOfMass keeps the same order.
    PushBool(state, engine.GetRigidBodyVelocity(index, velocity) && FillVectorArgument(state, 2, velocity));
    return 1;
}

int SetRigidBodyAngularVelocity(Engine& engine, lua_State* state)
{
    if (!Has(state, 2))
        return 0;
    const uint32_t index = CheckIndex(state, 1);
    PushBool(state, engine.SetRigidBodyAngularVelocity(index, LuaBinding::CheckFloat(state, 2)));
    return 1;
}

int GetRigidBodyCenterOfMass(Engine& engine, lua_State* state)
{
    if (!Has(state, 2))
        return 0;
    const uint32_t index = CheckIndex(state, 1);
    Math::Point2D center;
    PushBool(state, engine.GetRigidBodyCenterOfMass(index, center) &&
                        FillVectorArgument(state, 2, center));
    return 1;
}

int RemoveRigidBodyForce(Engine& engine, lua_State* state)
{
    if (!Has(state, 2))
        return 0;
    const uint32_t index = CheckIndex(state, 1);
    PushBool(state, engine.RemoveRigidBodyForce(index, CheckIndex(state, 2)));
    return 1;
}

int RemoveAllRigidBodyForces(Engine& engine, lua_State* state)
{
    if (!Has(state, 1))
        return 0;
    PushBool(state, engine.RemoveAllRigidBodyForces(CheckIndex(state, 1)));
    return 1;
}

// A pass runs forward in time by a finite step: a NaN or infinite step
// would make every body NaN.
bool IsPassStep(float dt)
{
    // The comparison already rejects negative steps and NaN, for which it is false; isfinite is
    // needed for plus infinity. A step of 0 passes, and the engine then uses an inverse step of 0.
    return dt >= 0.0f && std::isfinite(dt);
}

int Update(Engine& engine, lua_State* state)
{
    if (!Has(state, 1))
        return 0;
    const float dt = LuaBinding::CheckFloat(state, 1);
    // A refused step skips the whole pass silently: the script gets no value back in either case.
    if (IsPassStep(dt))
        engine.Update(dt);
    return 0;
}

int PostCollisionUpdate(Engine& engine, lua_State* state)
{
    if (!Has(state, 1))
        return 0;
    const float dt = LuaBinding::CheckFloat(state, 1);
    if (IsPassStep(dt))
        engine.PostCollisionUpdate(dt);
    return 0;
}

int Reset(Engine& engine, lua_State*)
{
    engine.Reset();
    return 0;
}

int PushValue(lua_State* state, float value)
{
    PushNumber(state, value);
    return 1;
}

// These getters ignore the engine they are called on, because the values are static and shared by
// the whole process.
int GetPlusInfinity(Engine&, lua_State* state) { return PushValue(state, PhysicsEngine::GetPlusInfinity()); }
int GetMinusInfinity(Engine&, lua_State* state) { return PushValue(state, PhysicsEngine::GetMinusInfinity()); }
int GetSimulationStep(Engine&, lua_State* state) { return PushValue(state, PhysicsEngine::GetSimulationStep()); }
int GetSimulationInverseStep(Engine&, lua_State* state)
{
    return PushValue(state, PhysicsEngine::GetSimulationInverseStep());
}
int GetMaximumSimulationStep(Engine&, lua_State* state)
{
    return PushValue(state, PhysicsEngine::GetMaximumSimulationStep());
}
int GetScale(Engine&, lua_State* state) { return PushValue(state, PhysicsEngine::GetScale()); }
int GetEpsilon(Engine&, lua_State* state) { return PushValue(state, PhysicsEngine::GetEpsilon()); }

int SetMaximumSimulationStep(Engine&, lua_State* state)
{
    // The new maximum holds for the whole process. A value that is not positive and finite is
    // dropped without telling the script, which can read the maximum back to find out.
    PhysicsEngine::SetMaximumSimulationStep(LuaBinding::CheckFloat(state, 1));
    return 0;
}

int SetAccuracy(Engine& engine, lua_State* state)
{
    // The count is passed on signed so that the engine's clamp sees a negative one: -5 gives 10,
    // and 20000 gives 10000. GetAccuracy returns the clamped count.
    engine.SetAccuracy(LuaBinding::CheckInt(state, 1));
    return 0;
}

int GetAccuracy(Engine& engine, lua_State* state)
{
    PushNumber(state, engine.GetAccuracy());
    return 1;
}

int SetScale(Engine& engine, lua_State* state)
{
    engine.SetScale(LuaBinding::CheckFloat(state, 1));
    return 0;
}

int GetStaticBody(Engine&, lua_State* state)
{
    // This is the process-wide static body and not the one held by the engine called. It may be
    // null, which the script sees as nil.
    RigidBody* body = PhysicsEngine::GetStaticBody();
    if (body != nullptr)
        body->PushToScript(state);
    else
        lua_pushnil(state);
    return 1;
}
} // namespace

// Binds each script name to its handler. The handlers are local to this file, so a new one can be
// reached from a script only through a row here. The null row marks the end and must stay last, as
// the array carries no count.
const LuaBinding::Row<PhysicsEngine> EngineEntries[] = {
    {"AddRigidBody", &AddRigidBody},
    {"CloneRigidBody", &Empty},
    {"RemoveRigidBody", &RemoveRigidBody},
    {"AddJoint", &AddJoint},
    {"RemoveJoint", &RemoveJoint},
    {"AddContact", &AddContact},
    {"RemoveContact", &RemoveContact},
    {"GetRigidBody", &GetRigidBody},
    {"GetRigidBodyList", &GetRigidBodyList},
    {"SetMassProperties", &SetMassProperties},
    {"GetMassProperties", &GetMassProperties},
    {"SetRigidBodyOrientation", &SetRigidBodyOrientation},
    {"GetRigidBodyOrientation", &Empty},
    {"SetRigidBodyVelocity", &SetRigidBodyVelocity},
    {"GetRigidBodyVelocity", &GetRigidBodyVelocity},
    {"SetRigidBodyAngularVelocity", &SetRigidBodyAngularVelocity},
    {"GetRigidBodyAngularVelocity", &Empty},
    {"GetRigidBodyCenterOfMass", &GetRigidBodyCenterOfMass},
    {"AddRigidBodyForce", &Empty},
    {"RemoveRigidBodyForce", &RemoveRigidBodyForce},
    {"RemoveAllRigidBodyForces", &RemoveAllRigidBodyForces},
    {"Update", &Update},
    {"PostCollisionUpdate", &PostCollisionUpdate},
    {"SetContactListUpdate", &Empty},
    {"SetContactListUpdateData", &Empty},
    {"GetContactListUpdateData", &Empty},
    {"Reset", &Reset},
    {"GetPlusInfinity", &GetPlusInfinity},
    {"GetMinusInfinity", &GetMinusInfinity},
    {"GetSimulationStep", &GetSimulationStep},
    {"GetSimulationInverseStep", &GetSimulationInverseStep},
    {"SetMaximumSimulationStep", &SetMaximumSimulationStep},
    {"GetMaximumSimulationStep", &GetMaximumSimulationStep},
    {"SetAccuracy", &SetAccuracy},
    {"GetAccuracy", &GetAccuracy},
    {"SetScale", &SetScale},
    {"GetScale", &GetScale},
    {"GetEpsilon", &GetEpsilon},
    {"GetStaticBody", &GetStaticBody},
    {nullptr, nullptr},
};

} // namespace Physics2D::Script
