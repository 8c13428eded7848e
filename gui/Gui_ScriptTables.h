#pragma once

// The GUI's script tables: "HUD", "Control", "Form", "Button",
// "RadioButton" and "NRectangle". Every control table works on a
// Core::Object userdata; an entry that takes an argument does nothing when
// called without one.

#include "Core_ScriptBinding.h"

#include <initializer_list>
#include <vector>

struct lua_State;

namespace GUI
{
    class Control;

    namespace ScriptTables
    {
        using Row = LuaBinding::Row<Control>;
        using Rows = std::vector<Row>;

        // Registers every table (and the size constructor "CreateSize" when
        // the script has none).
        void Register(lua_State* state);

        // The control table's 45 entries, in order.
        const Rows& ControlRows();
        // own, then the control entries from "SetPositionX" to
        // "GetControlsCount" without those named in skipped, then the end row.
        Rows Compose(std::initializer_list<Row> own, std::initializer_list<const char*> skipped);

        void RegisterControl(lua_State* state);
        void RegisterForm(lua_State* state);
        void RegisterButtons(lua_State* state);
        void RegisterHUD(lua_State* state);
        void RegisterRectangle(lua_State* state);

        // Shared by the tables of the classes that move or show a skin.
        int SetPosition(Control& self, lua_State* state);
        int SetOpacity(Control& self, lua_State* state);
        int SetVisible(Control& self, lua_State* state);
        int SetEnabled(Control& self, lua_State* state);
        int SetModulationColor(Control& self, lua_State* state);
        int UpdatePosition(Control& self, lua_State* state);
    }
}
