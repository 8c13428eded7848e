#pragma once

// The script tables of the 2D ray and line ("Ray2D", "Line2D"). Each test
// entry reads the other shape from argument 1 (nothing happens without it)
// and returns the result code followed by its outputs, points as script
// point tables.

#include "Core_ScriptBinding.h"
#include "Math_Line2D.h"
#include "Math_Ray2D.h"

namespace LuaMath
{
    extern const LuaBinding::Table<Math::Ray2D> Ray2DTable;     // 12 rows
    extern const LuaBinding::Table<Math::Line2D> Line2DTable;   // 12 rows

    void Register(lua_State* state);
}
