#pragma once

// What the physics classes need of the scripting host beyond the shared
// binding: their binding tables, typed reads of their userdata, and point,
// vector and matrix tables made by the script's "CreatePoint",
// "CreateVector" and "CreateMatrix".
//
// Engine objects are read back with a type check (metatable, then
// dynamic_cast), so a script handing the wrong kind of userdata to an entry
// gets nothing done instead of a cast of the wrong object.

#include "Core_ScriptBinding.h"
#include "Math_Matrix3x3.h"
#include "Math_Vector2D.h"

#include <initializer_list>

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

// The physics binding tables, in table order.
extern const LuaBinding::Row<PhysicsEngine> EngineEntries[];
extern const LuaBinding::Row<RigidBody> RigidBodyEntries[];
extern const LuaBinding::Row<MassProperties> MassPropertiesEntries[];
extern const LuaBinding::Row<Joint> JointEntries[];
extern const LuaBinding::Row<Force> ForceEntries[];
extern const LuaBinding::Row<Forces> ForcesEntries[];

// Whether a script passed at least count arguments.
bool Has(lua_State* state, int count);

// Registers the table of every physics script type name in the state's
// registry; the joint kinds share one table, as do the forces.
void RegisterTables(lua_State* state);

// Engine objects of a kind, checked: null for a value of another kind.
RigidBody* ToRigidBody(lua_State* state, int index);
Joint* ToJoint(lua_State* state, int index);
Force* ToForce(lua_State* state, int index);
MassProperties* ToMassProperties(lua_State* state, int index);
// Out-parameters: a userdata of the script's "Vector2D" or "Point2D" type.
Math::Vector2D* ToVector(lua_State* state, int index);
// A vector argument (at an absolute stack index) read or filled in place: a
// userdata as ToVector takes, or a table with X and Y as the script's
// CreateVector and CreatePoint make (its metamethods are not run). False for
// any other value.
bool ReadVectorArgument(lua_State* state, int index, Math::Vector2D& vector);
bool FillVectorArgument(lua_State* state, int index, const Math::Vector2D& vector);

// Type names of the joint kinds and of the forces.
extern const std::initializer_list<const char*> JointTypeNames;
extern const std::initializer_list<const char*> ForceTypeNames;

// Tables from the script's constructors; each returns the table's index.
int PushPoint(lua_State* state, const Math::Point2D& point);
int PushVector(lua_State* state, const Math::Vector2D& vector);
int PushMatrix(lua_State* state, const Math::Matrix3x3& matrix);
// Fields "X" and "Y" of the table at index; (0, 0) when it is not a table.
Math::Point2D ReadPoint(lua_State* state, int index);

void PushNumber(lua_State* state, double value);
void PushBool(lua_State* state, bool value);

} // namespace Physics2D::Script
