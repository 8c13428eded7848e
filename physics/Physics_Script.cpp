/*
 * Connects the physics classes to Lua: it registers their method tables, turns script arguments
 * into C++ objects and pushes results back. The type names used for registration are also the ones
 * the conversions accept, so the two sides have to stay in step. Points, vectors and matrices go
 * out as tables, built by a global script constructor where there is one. The push helpers leave
 * one value on the stack, and the point reader restores the stack height.
 */
#include "Physics_Script.h"

#include "Physics_Force.h"
#include "Physics_Forces.h"
#include "Physics_Joint.h"
#include "Physics_MassProperties.h"
#include "Physics_PhysicsEngine.h"
#include "Physics_RigidBody.h"

#include <lua.hpp>

namespace Physics2D::Script
{

// RegisterTables and ToJoint both walk this list, so a name added here is registered with the
// joint methods and accepted as a joint at once.
const std::initializer_list<const char*> JointTypeNames = {
    "Joint", "JointNail", "JointHinge", "JointSpring", "JointSlider", "JointFixed", "JointAngularMotor", "Contact"};
const std::initializer_list<const char*> ForceTypeNames = {"Force", "ConstantForce", "GravityForce", "DragForce"};

namespace
{
// Leaves exactly one table on the stack and returns its absolute index. If there is no such
// constructor, or it returns something else, an empty table takes its place.
int PushFrom(lua_State* state, const char* constructor)
{
    lua_getglobal(state, constructor);
    if (lua_isfunction(state, -1))
        lua_call(state, 0, 1);
    if (!lua_istable(state, -1))
    {
        lua_pop(state, 1);
        lua_newtable(state);
    }
    return lua_gettop(state);
}

void SetNumberField(lua_State* state, int table, const char* name, float value)
{
    // The table index has to be absolute: the pushed value would shift a relative one.
    lua_pushnumber(state, value);
    lua_setfield(state, table, name);
}

int PushPair(lua_State* state, const char* constructor, float x, float y)
{
    const int table = PushFrom(state, constructor);
    SetNumberField(state, table, "X", x);
    SetNumberField(state, table, "Y", y);
    return table;
}

} // namespace

bool Has(lua_State* state, int count)
{
    // An explicit nil counts as an argument, so a call with nil passes a count of 1.
    return lua_gettop(state) >= count;
}

void RegisterTables(lua_State* state)
{
    using LuaBinding::Register;
    using LuaBinding::Table;
    Register(state, Table<PhysicsEngine>{"PhysicsEngine", EngineEntries});
    Register(state, Table<RigidBody>{"RigidBody", RigidBodyEntries});
    Register(state, Table<MassProperties>{"MassProperties", MassPropertiesEntries});
    // The joint types share one set of methods, and so do the force types below.
    for (const char* typeName : JointTypeNames)
        Register(state, Table<Joint>{typeName, JointEntries});
    for (const char* typeName : ForceTypeNames)
        Register(state, Table<Force>{typeName, ForceEntries});
    Register(state, Table<Forces>{"Forces", ForcesEntries});
}

RigidBody* ToRigidBody(lua_State* state, int index)
{
    return LuaBinding::ToObject<RigidBody>(state, index, {"RigidBody"});
}

Joint* ToJoint(lua_State* state, int index)
{
    return LuaBinding::ToObject<Joint>(state, index, JointTypeNames);
}

Force* ToForce(lua_State* state, int index)
{
    return LuaBinding::ToObject<Force>(state, index, ForceTypeNames);
}

MassProperties* ToMassProperties(lua_State* state, int index)
{
    return LuaBinding::ToObject<MassProperties>(state, index, {"MassProperties"});
}

Math::Vector2D* ToVector(lua_State* state, int index)
{
    // A point is accepted wherever a vector is; both are handled as a Vector2D.
    return LuaBinding::ToObject<Math::Vector2D>(state, index, {"Vector2D", "Point2D"});
}

bool ReadVectorArgument(lua_State* state, int index, Math::Vector2D& vector)
{
    // Two forms are taken: an object held by the script, tried first, or a plain table with X and
    // Y. On false the output is untouched.
    if (const Math::Vector2D* held = ToVector(state, index))
    {
        vector = *held;
        return true;
    }
    if (!lua_istable(state, index))
        return false;
    vector = Math::Vector2D(static_cast<float>(LuaBinding::RawNumberField(state, index, "X")),
                            static_cast<float>(LuaBinding::RawNumberField(state, index, "Y")));
    return true;
}

bool FillVectorArgument(lua_State* state, int index, const Math::Vector2D& vector)
{
    // The counterpart of ReadVectorArgument: the result is written into the caller's own object or
    // table, so nothing is pushed.
    if (Math::Vector2D* held = ToVector(state, index))
    {
        *held = vector;
        return true;
    }
    if (!lua_istable(state, index))
        return false;
    LuaBinding::SetRawNumberField(state, index, "X", vector.x);
    LuaBinding::SetRawNumberField(state, index, "Y", vector.y);
    return true;
}

int PushPoint(lua_State* state, const Math::Point2D& point)
{
    return PushPair(state, "CreatePoint", point.x, point.y);
}

int PushVector(lua_State* state, const Math::Vector2D& vector)
{
    return PushPair(state, "CreateVector", vector.x, vector.y);
}

int PushMatrix(lua_State* state, const Math::Matrix3x3& m)
{
    const int table = PushFrom(state, "CreateMatrix");
    // Names and values pair up by position, row by row: index 5 is Ma12 and takes m12.
    const char* names[9] = {"Ma00", "Ma01", "Ma02", "Ma10", "Ma11", "Ma12", "Ma20", "Ma21", "Ma22"};
    const float values[9] = {m.m00, m.m01, m.m02, m.m10, m.m11, m.m12, m.m20, m.m21, m.m22};
    for (int i = 0; i < 9; ++i)
        SetNumberField(state, table, names[i], values[i]);
    return table;
}

Math::Point2D ReadPoint(lua_State* state, int index)
{
    if (!lua_istable(state, index))
        return Math::Point2D(0.0f, 0.0f);
    // A relative index would shift with the first push. With three values on the stack, -1 becomes
    // 3 + -1 + 1 = 3.
    const int absolute = index < 0 ? lua_gettop(state) + index + 1 : index;
    lua_getfield(state, absolute, "X");
    lua_getfield(state, absolute, "Y");
    // X lies below Y, hence -2 and -1. A missing or non-numeric field reads as 0, so a table with
    // only X = 4 gives (4, 0).
    const Math::Point2D point(static_cast<float>(lua_tonumber(state, -2)), static_cast<float>(lua_tonumber(state, -1)));
    lua_pop(state, 2);
    return point;
}

void PushNumber(lua_State* state, double value)
{
    lua_pushnumber(state, value);
}

void PushBool(lua_State* state, bool value)
{
    // Lua treats the number 0 as true, so scripts must compare the result with 0 or 1 instead of
    // testing it directly.
    lua_pushnumber(state, value ? 1.0 : 0.0);
}

} // namespace Physics2D::Script
