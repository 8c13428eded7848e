// The rigid body's and the mass properties' script tables.

#include "Physics_RigidBody.h"
#include "Physics_Script.h"

#include <lua.hpp>

#include <new>

namespace Physics2D::Script
{

namespace
{
// A copy of the mass properties that lives inside its own userdata, so it
// stays valid exactly as long as the script holds it.
void PushMassPropertiesCopy(lua_State* state, const MassProperties& properties)
{
    // One Lua allocation holds the pointer and the object it points to. Lua does not move a
    // userdata in memory, so the pointer into its own block stays valid.
    struct Block
    {
        void* address;
        alignas(MassProperties) unsigned char storage[sizeof(MassProperties)];
    };
    auto* block = static_cast<Block*>(lua_newuserdata(state, sizeof(Block)));
    block->address = new (block->storage) MassProperties(properties);
    static_cast<MassProperties*>(block->address)->operator=(properties);
    // Without a registered metatable the value found is popped again, so the userdata is on top of
    // the stack in both cases, only without methods.
    lua_getfield(state, LUA_REGISTRYINDEX, "MassProperties");
    if (lua_istable(state, -1))
        lua_setmetatable(state, -2);
    else
        lua_pop(state, 1);
}

// Bound to both SetData and GetData: a script may call them, but arguments are ignored and nothing
// comes back.
int Empty(RigidBody&, lua_State*)
{
    return 0;
}

int SetMassProperties(RigidBody& body, lua_State* state)
{
    // Index 1 is the first argument after the body, which arrives as a reference. A missing
    // argument or one of another type changes nothing.
    if (!Has(state, 1))
        return 0;
    if (const MassProperties* properties = ToMassProperties(state, 1))
        body.SetMassProperties(*properties);
    return 0;
}

int GetMassProperties(RigidBody& body, lua_State* state)
{
    // The script gets a copy: SetMass on it leaves the body alone until the copy is handed back
    // through SetMassProperties.
    PushMassPropertiesCopy(state, body.GetMassProperties());
    return 1;
}

// Argument 1 must be a table; X and Y come from the last argument.
bool ReadPointArgument(lua_State* state, Math::Point2D& point)
{
    if (!Has(state, 1) || !lua_istable(state, 1))
        return false;
    // With a single argument the checked table and the one read are the same.
    point = ReadPoint(state, lua_gettop(state));
    return true;
}

int SetVelocity(RigidBody& body, lua_State* state)
{
    // Without a table as first argument the velocity stays as it was.
    Math::Point2D value;
    if (ReadPointArgument(state, value))
        body.SetVelocity(value);
    return 0;
}

int GetVelocity(RigidBody& body, lua_State* state)
{
    // The result is a new snapshot for the script; writing its X or Y does not change the body.
    PushVector(state, body.GetVelocity());
    return 1;
}

int SetAngularVelocity(RigidBody& body, lua_State* state)
{
    if (!Has(state, 1))
        return 0;
    // Scripts work in degrees per second. The body stores radians, so 90 is kept as about 1.5708,
    // and the getter converts back.
    body.SetAngularVelocity(LuaBinding::CheckFloat(state, 1));
    return 0;
}

int GetAngularVelocity(RigidBody& body, lua_State* state)
{
    PushNumber(state, body.GetAngularVelocity());
    return 1;
}

int SetPosition(RigidBody& body, lua_State* state)
{
    Math::Point2D value;
    // The matrices follow at once, but no callback runs, so the owner hears of the move only at a
    // later UpdateMatrices.
    if (ReadPointArgument(state, value))
        body.SetPosition(value);
    return 0;
}

int GetPosition(RigidBody& body, lua_State* state)
{
    PushPoint(state, body.GetPosition());
    return 1;
}

int SetOrientation(RigidBody& body, lua_State* state)
{
    if (!Has(state, 1))
        return 0;
    body.SetOrientation(LuaBinding::CheckFloat(state, 1));
    return 0;
}

int GetOrientation(RigidBody& body, lua_State* state)
{
    PushNumber(state, body.GetOrientation());
    return 1;
}

int GetMatrix(RigidBody& body, lua_State* state)
{
    // Nine numbers copied into a table; a later step does not update a matrix the script kept.
    PushMatrix(state, body.GetMatrix());
    return 1;
}

int GetRotationMatrix(RigidBody& body, lua_State* state)
{
    PushMatrix(state, body.GetRotationMatrix());
    return 1;
}

int GetInverseMatrix(RigidBody& body, lua_State* state)
{
    PushMatrix(state, body.GetInverseMatrix());
    return 1;
}

int GetCenterOfMass(RigidBody& body, lua_State* state)
{
    // This point is in world coordinates, while the mass properties' method of the same script
    // name gives the one in the body's own coordinates.
    PushPoint(state, body.GetCenterOfMass());
    return 1;
}

int AddForce(RigidBody& body, lua_State* state)
{
    if (!Has(state, 1))
        return 0;
    // nil for a force some list holds already.
    const uint32_t index = body.AddForce(ToForce(state, 1));
    // NoIndex also covers an argument that is no force and a call on the static body, so a script
    // has to test for nil before it keeps the index.
    if (index == Forces::NoIndex)
        lua_pushnil(state);
    else
        PushNumber(state, index);
    return 1;
}

int RemoveForce(RigidBody& body, lua_State* state)
{
    if (!Has(state, 1))
        return 0;
    PushBool(state, body.RemoveForce(static_cast<uint32_t>(LuaBinding::CheckInt(state, 1))));
    return 1;
}

int RemoveAllForces(RigidBody& body, lua_State* state)
{
    // The result is the number 1 or 0, not a Lua boolean; see PushBool.
    PushBool(state, body.RemoveAllForces());
    return 1;
}

// Mass properties.
int SetMass(MassProperties& properties, lua_State* state)
{
    if (!Has(state, 1))
        return 0;
    // Acts on the object the script holds. For one from GetMassProperties that is the copy, not
    // the body's own values.
    properties.SetMass(LuaBinding::CheckFloat(state, 1));
    return 0;
}

int GetMass(MassProperties& properties, lua_State* state)
{
    PushNumber(state, properties.GetMass());
    return 1;
}

int GetInverseMass(MassProperties& properties, lua_State* state)
{
    // The table has no setter for the inverse values; scripts can only read them.
    PushNumber(state, properties.GetInverseMass());
    return 1;
}

int SetInertia(MassProperties& properties, lua_State* state)
{
    if (!Has(state, 1))
        return 0;
    properties.SetInertia(LuaBinding::CheckFloat(state, 1));
    return 0;
}

int GetInertia(MassProperties& properties, lua_State* state)
{
    PushNumber(state, properties.GetInertia());
    return 1;
}

int GetInverseInertia(MassProperties& properties, lua_State* state)
{
    PushNumber(state, properties.GetInverseInertia());
    return 1;
}

int SetCenterOfMass(MassProperties& properties, lua_State* state)
{
    if (!Has(state, 1))
        return 0;
    // An argument that is no table counts as (0, 0) here, whereas the body's SetPosition ignores
    // such a call.
    properties.SetCenterOfMass(ReadPoint(state, 1));
    return 0;
}

int GetMassCenter(MassProperties& properties, lua_State* state)
{
    PushPoint(state, properties.GetCenterOfMass());
    return 1;
}
} // namespace

// The row of nulls marks the end of the list and has to stay last; new entries go above it.
const LuaBinding::Row<RigidBody> RigidBodyEntries[] = {
    {"SetMassProperties", &SetMassProperties},
    {"GetMassProperties", &GetMassProperties},
    {"SetVelocity", &SetVelocity},
    {"GetVelocity", &GetVelocity},
    {"SetAngularVelocity", &SetAngularVelocity},
    {"GetAngularVelocity", &GetAngularVelocity},
    {"SetPosition", &SetPosition},
    {"GetPosition", &GetPosition},
    {"SetOrientation", &SetOrientation},
    {"GetOrientation", &GetOrientation},
    {"GetMatrix", &GetMatrix},
    {"GetRotationMatrix", &GetRotationMatrix},
    {"GetInverseMatrix", &GetInverseMatrix},
    {"GetCenterOfMass", &GetCenterOfMass},
    {"SetData", &Empty},
    {"GetData", &Empty},
    {"AddForce", &AddForce},
    {"RemoveForce", &RemoveForce},
    {"RemoveAllForces", &RemoveAllForces},
    {nullptr, nullptr},
};

// These methods serve the userdata made by PushMassPropertiesCopy, which looks its metatable up
// under the name MassProperties.
const LuaBinding::Row<MassProperties> MassPropertiesEntries[] = {
    {"SetMass", &SetMass},
    {"GetMass", &GetMass},
    {"GetInverseMass", &GetInverseMass},
    {"SetInertia", &SetInertia},
    {"GetInertia", &GetInertia},
    {"GetInverseInertia", &GetInverseInertia},
    {"SetCenterOfMass", &SetCenterOfMass},
    {"GetCenterOfMass", &GetMassCenter},
    {nullptr, nullptr},
};

} // namespace Physics2D::Script
