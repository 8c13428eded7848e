// The GUI root's script table, "HUD".

#include "Gui_HUD.h"

#include "Gui_Form.h"
#include "Gui_ScriptTables.h"
#include "Gui_ScriptValues.h"

#include <lua.hpp>

namespace GUI
{
    namespace ScriptTables
    {
        namespace
        {
            using HUDRow = LuaBinding::Row<HUD>;

            // An argument that ReadBool does not accept leaves the cursor switch as it was, and
            // the script gets no result either way.
            int ShowCursor(HUD& self, lua_State* state)
            {
                bool on = false;
                if (ReadBool(state, 1, on))
                    self.ShowCursor(on);
                return 0;
            }

            int IsCursorVisible(HUD& self, lua_State* state) { return PushBool(state, self.IsCursorShown()); }

            int AddForm(HUD& self, lua_State* state)
            {
                // Where ToObject yields no form, the call does nothing and returns nothing to the
                // script.
                if (auto* form = LuaBinding::ToObject<Form>(state, 1, {"Form"}))
                    self.AddForm(form);
                return 0;
            }

            int GetForm(HUD& self, lua_State* state)
            {
                Control* form = nullptr;
                int32_t index = 0;
                // The argument is tried as an integer index first; what ReadInteger refuses is
                // looked up by name, provided its Lua type is string. Any other type leaves form
                // null.
                if (ReadInteger(state, 1, index))
                {
                    form = self.GetForm(index);
                }
                else if (lua_type(state, 1) == LUA_TSTRING)
                {
                    std::size_t length = 0;
                    // A Lua string may hold zero bytes, so its length goes along with the pointer.
                    const char* name = lua_tolstring(state, 1, &length);
                    form = self.FindForm(Core::String(name, length));
                }
                // Returning 0 hands the script no value, so an assignment from GetForm gives nil
                // when no form matches.
                if (form == nullptr)
                    return 0;
                form->PushToScript(state);
                return 1;
            }

            int IsLoading(HUD& self, lua_State* state) { return PushBool(state, self.IsLoading()); }

            // The row of null pointers closes the list of rows.
            const HUDRow hudRows[] = {
                {"ShowCursor", &ShowCursor},
                {"IsCursorVisible", &IsCursorVisible},
                {"AddForm", &AddForm},
                {"GetForm", &GetForm},
                {"IsLoading", &IsLoading},
                {nullptr, nullptr},
            };
        }

        void RegisterHUD(lua_State* state) { LuaBinding::Register(state, LuaBinding::Table<HUD>{"HUD", hudRows}); }
    }
}
