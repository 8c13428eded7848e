#pragma once

// What the physics classes need of the scripting host: binding tables of
// {entry name, entry function} rows, userdata that hold an object's address
// under a class's metatable, and point, vector and matrix tables made by the
// script's "CreatePoint", "CreateVector" and "CreateMatrix".
//
// Engine objects are held as their Core::Object address and read back with a
// type check (metatable name, then dynamic_cast), so a script handing the
// wrong kind of userdata to an entry gets nothing done instead of a cast of
// the wrong object.

#include "Core_Object.h"
#include "Math_Matrix3x3.h"
#include "Math_Vector2D.h"

#include <initializer_list>
#include <type_traits>

struct lua_State;

namespace Physics2D
{
class PhysicsEngine;
class RigidBody;
class MassProperties;
class Joint;
class Force;
class Forces;
}

namespace Physics2D::Script
{

// One row of a binding table. The entry reads its arguments from stack index
// 1 upward and returns the number of results it pushed. A row with a null
// name ends the table.
template <class T>
struct Entry
{
    const char* name;
    int (*function)(T& self, lua_State* state);
};

// The physics binding tables, in table order.
extern const Entry<PhysicsEngine> EngineEntries[];
extern const Entry<RigidBody> RigidBodyEntries[];
extern const Entry<MassProperties> MassPropertiesEntries[];
extern const Entry<Joint> JointEntries[];
extern const Entry<Force> ForceEntries[];
extern const Entry<Forces> ForcesEntries[];

// Registers a metatable for every physics script type name in the state's
// registry, its __index a table of the entries. A method called as
// object:Name(...) gets its arguments from index 1 on, without the object.
void RegisterTables(lua_State* state);

// Pushes a userdata holding the address with the metatable registered under
// typeName (none when the registry has none). A null object is pushed as a
// userdata holding null.
void PushObject(lua_State* state, Core::Object* object, const char* typeName);
void PushRaw(lua_State* state, void* address, const char* typeName);

// True when the value at index is a userdata with the metatable registered
// under typeName.
bool HasType(lua_State* state, int index, const char* typeName);

// The address held by the userdata at index when its metatable is one of
// typeNames, else null.
void* ToAddress(lua_State* state, int index, std::initializer_list<const char*> typeNames);

// Engine objects of a kind, checked: null for a value of another kind.
RigidBody* ToRigidBody(lua_State* state, int index);
Joint* ToJoint(lua_State* state, int index);
Force* ToForce(lua_State* state, int index);
MassProperties* ToMassProperties(lua_State* state, int index);
// Out-parameters: a userdata of the script's "Vector2D" or "Point2D" type.
Math::Vector2D* ToVector(lua_State* state, int index);

// Type names of the joint kinds and of the forces.
extern const std::initializer_list<const char*> JointTypeNames;
extern const std::initializer_list<const char*> ForceTypeNames;

// Tables from the script's constructors; each returns the table's index.
int PushPoint(lua_State* state, const Math::Point2D& point);
int PushVector(lua_State* state, const Math::Vector2D& vector);
int PushMatrix(lua_State* state, const Math::Matrix3x3& matrix);
// Fields "X" and "Y" of the table at index; (0, 0) when it is not a table.
Math::Point2D ReadPoint(lua_State* state, int index);

// luaL_checknumber as f32, and the number truncated toward zero.
float CheckFloat(lua_State* state, int index);
int CheckInteger(lua_State* state, int index);
void PushNumber(lua_State* state, double value);
void PushBool(lua_State* state, bool value);

} // namespace Physics2D::Script
