/*
 * Registers the GUI's tables in a Lua state, first defining CreateSize if no global function has
 * that name.
 */
#include "Gui_ScriptTables.h"

#include <lua.hpp>

namespace GUI
{
    namespace ScriptTables
    {
        void Register(lua_State* state)
        {
            if (state == nullptr)
                return;
            lua_getglobal(state, "CreateSize");
            const bool hasSize = lua_isfunction(state, -1);
            lua_pop(state, 1);
            // A failed luaL_dostring leaves its error message on the stack; popping it keeps the
            // stack level for the registrations below.
            if (!hasSize && luaL_dostring(state, "function CreateSize() return { className = \"Size\", Width = 0, Height = 0 } end") != 0)
                lua_pop(state, 1);
            RegisterHUD(state);
            RegisterControl(state);
            RegisterForm(state);
            RegisterButtons(state);
            RegisterRectangle(state);
        }
    }
}
