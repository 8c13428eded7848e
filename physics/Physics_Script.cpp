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

const std::initializer_list<const char*> JointTypeNames = {
    "Joint", "JointNail", "JointHinge", "JointSpring", "JointSlider", "JointFixed", "JointAngularMotor", "Contact"};
const std::initializer_list<const char*> ForceTypeNames = {"Force", "ConstantForce", "GravityForce", "DragForce"};

void PushRaw(lua_State* state, void* address, const char* typeName)
{
    void** slot = static_cast<void**>(lua_newuserdata(state, sizeof(void*)));
    *slot = address;
    lua_getfield(state, LUA_REGISTRYINDEX, typeName);
    if (lua_istable(state, -1))
        lua_setmetatable(state, -2);
    else
        lua_pop(state, 1);
}

void PushObject(lua_State* state, Core::Object* object, const char* typeName)
{
    PushRaw(state, object, typeName);
}

bool HasType(lua_State* state, int index, const char* typeName)
{
    if (lua_type(state, index) != LUA_TUSERDATA || !lua_getmetatable(state, index))
        return false;
    lua_getfield(state, LUA_REGISTRYINDEX, typeName);
    const bool same = lua_rawequal(state, -1, -2) != 0;
    lua_pop(state, 2);
    return same;
}

void* ToAddress(lua_State* state, int index, std::initializer_list<const char*> typeNames)
{
    for (const char* typeName : typeNames)
    {
        if (HasType(state, index, typeName))
            return *static_cast<void**>(lua_touserdata(state, index));
    }
    return nullptr;
}

namespace
{
template <class T>
T* ToEngineObject(lua_State* state, int index, std::initializer_list<const char*> typeNames)
{
    auto* object = static_cast<Core::Object*>(ToAddress(state, index, typeNames));
    return dynamic_cast<T*>(object);
}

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

// Self of a method call: checked against the type name the method table was
// registered under, then (for engine objects) against the C++ class.
template <class T>
T* ToSelf(lua_State* state, const char* typeName)
{
    if (!HasType(state, 1, typeName))
        return nullptr;
    void* address = *static_cast<void**>(lua_touserdata(state, 1));
    if constexpr (std::is_base_of_v<Core::Object, T>)
        return dynamic_cast<T*>(static_cast<Core::Object*>(address));
    else
        return static_cast<T*>(address);
}

template <class T>
int Dispatch(lua_State* state)
{
    const auto* entry = static_cast<const Entry<T>*>(lua_touserdata(state, lua_upvalueindex(1)));
    const char* typeName = lua_tostring(state, lua_upvalueindex(2));
    T* self = ToSelf<T>(state, typeName);
    if (self == nullptr)
        return 0;
    lua_remove(state, 1);
    return entry->function(*self, state);
}

template <class T>
void RegisterTable(lua_State* state, const char* typeName, const Entry<T>* entries)
{
    luaL_newmetatable(state, typeName);
    lua_newtable(state);
    for (const Entry<T>* entry = entries; entry->name != nullptr; ++entry)
    {
        lua_pushlightuserdata(state, const_cast<Entry<T>*>(entry));
        lua_pushstring(state, typeName);
        lua_pushcclosure(state, &Dispatch<T>, 2);
        lua_setfield(state, -2, entry->name);
    }
    lua_setfield(state, -2, "__index");
    lua_pop(state, 1);
}
} // namespace

void RegisterTables(lua_State* state)
{
    RegisterTable(state, "PhysicsEngine", EngineEntries);
    RegisterTable(state, "RigidBody", RigidBodyEntries);
    RegisterTable(state, "MassProperties", MassPropertiesEntries);
    for (const char* typeName : JointTypeNames)
        RegisterTable(state, typeName, JointEntries);
    for (const char* typeName : ForceTypeNames)
        RegisterTable(state, typeName, ForceEntries);
    RegisterTable(state, "Forces", ForcesEntries);
}

RigidBody* ToRigidBody(lua_State* state, int index)
{
    return ToEngineObject<RigidBody>(state, index, {"RigidBody"});
}

Joint* ToJoint(lua_State* state, int index)
{
    return ToEngineObject<Joint>(state, index, JointTypeNames);
}

Force* ToForce(lua_State* state, int index)
{
    return ToEngineObject<Force>(state, index, ForceTypeNames);
}

MassProperties* ToMassProperties(lua_State* state, int index)
{
    return static_cast<MassProperties*>(ToAddress(state, index, {"MassProperties"}));
}

Math::Vector2D* ToVector(lua_State* state, int index)
{
    return static_cast<Math::Vector2D*>(ToAddress(state, index, {"Vector2D", "Point2D"}));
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
    const int absolute = index < 0 ? lua_gettop(state) + index + 1 : index;
    lua_getfield(state, absolute, "X");
    lua_getfield(state, absolute, "Y");
    const Math::Point2D point(static_cast<float>(lua_tonumber(state, -2)), static_cast<float>(lua_tonumber(state, -1)));
    lua_pop(state, 2);
    return point;
}

float CheckFloat(lua_State* state, int index)
{
    return static_cast<float>(luaL_checknumber(state, index));
}

int CheckInteger(lua_State* state, int index)
{
    const double value = luaL_checknumber(state, index);
    // Out-of-range numbers would make the conversion undefined.
    if (!(value > -2147483648.0 && value < 2147483648.0))
        return value > 0 ? 2147483647 : (value < 0 ? -2147483647 - 1 : 0);
    return static_cast<int>(value);
}

void PushNumber(lua_State* state, double value)
{
    lua_pushnumber(state, value);
}

void PushBool(lua_State* state, bool value)
{
    lua_pushnumber(state, value ? 1.0 : 0.0);
}

} // namespace Physics2D::Script
