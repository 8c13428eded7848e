#pragma once

// What the collision classes need of the scripting host: pushing an object
// as a userdata that holds its address under a class's metatable, reading
// such a userdata back, and point tables made by the script's "CreatePoint".

#include "Math_Vector2D.h"

struct lua_State;

namespace Collision2D::Script
{

// Pushes a userdata holding the address and sets the metatable registered
// under metatableName; returns what setting the metatable returns.
int PushObject(lua_State* state, void* object, const char* metatableName);

// The address held by the userdata at index, or null when it is none.
void* ToObject(lua_State* state, int index);

// A point as the table of the global "CreatePoint" (or "CreateVector") with
// number fields "X" and "Y"; returns its stack index.
int PushPoint(lua_State* state, const Math::Point2D& point);
int PushVector(lua_State* state, const Math::Vector2D& vector);
// The numbers in fields "X" and "Y" of the table at index, (0, 0) when the
// value there is not a table.
Math::Point2D ReadPoint(lua_State* state, int index);

} // namespace Collision2D::Script
