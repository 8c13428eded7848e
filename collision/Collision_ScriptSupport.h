#pragma once

// Point and vector tables made by the script's "CreatePoint" and
// "CreateVector", as the collision entries hand them to scripts.

#include "Math_Vector2D.h"

struct lua_State;

namespace Collision2D::Script
{

// The number of arguments a script passed to an entry.
int Count(lua_State* state);

// A point as the table of the global "CreatePoint" (or "CreateVector") with
// number fields "X" and "Y"; returns its stack index.
int PushPoint(lua_State* state, const Math::Point2D& point);
int PushVector(lua_State* state, const Math::Vector2D& vector);
// The numbers in fields "X" and "Y" of the table at index (its own fields,
// no metamethod runs), (0, 0) when the value there is not a table.
Math::Point2D ReadPoint(lua_State* state, int index);

} // namespace Collision2D::Script
