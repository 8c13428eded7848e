// The script tables of buttons and radio buttons, "Button" and "RadioButton".

#include "Gui_Button.h"
#include "Gui_RadioButton.h"

#include "Gui_ScriptTables.h"
#include "Gui_ScriptValues.h"

namespace GUI
{
    // The name selects the script table and has to stay equal to the one RegisterButtons registers
    // below.
    void Button::PushToScript(lua_State* state) { PushObjectToScript(state, this, "Button"); }

    void RadioButton::PushToScript(lua_State* state) { PushObjectToScript(state, this, "RadioButton"); }

    namespace ScriptTables
    {
        namespace
        {
            // The userdata of the "RadioButton" table always holds a radio button.
            RadioButton& AsRadio(Control& self) { return static_cast<RadioButton&>(self); }

            // An argument that cannot be read as a boolean leaves the radio button as it is. The 0
            // tells Lua that no result is returned.
            int SetChecked(Control& self, lua_State* state)
            {
                bool on = false;
                if (ReadBool(state, 1, on))
                    AsRadio(self).SetChecked(on);
                return 0;
            }

            int GetChecked(Control& self, lua_State* state) { return PushBool(state, AsRadio(self).IsChecked()); }
        }

        // The row lists are static: they are built at the first call and stay alive afterwards,
        // which matters because the tables are given bare pointers to their rows.
        void RegisterButtons(lua_State* state)
        {
            // These four names are also rows of both lists below.
            static const std::initializer_list<const char*> shared = {"SetModulationColor", "SetOpacity", "SetVisible",
                                                                      "SetEnabled"};
            static const Rows buttonRows = Compose(
                {
                    {"SetModulationColor", &SetModulationColor},
                    {"SetPosition", &SetPosition},
                    {"SetOpacity", &SetOpacity},
                    {"SetVisible", &SetVisible},
                    {"SetEnabled", &SetEnabled},
                    {"UpdatePosition", &UpdatePosition},
                },
                shared);
            // SetChecked and GetChecked belong in this list only. They cast the control to a
            // RadioButton without a check, so a row for them in the "Button" table would let them
            // run on an object of the wrong class.
            static const Rows radioRows = Compose(
                {
                    {"UpdatePosition", &UpdatePosition},
                    {"SetModulationColor", &SetModulationColor},
                    {"SetPosition", &SetPosition},
                    {"SetOpacity", &SetOpacity},
                    {"SetVisible", &SetVisible},
                    {"SetEnabled", &SetEnabled},
                    {"SetChecked", &SetChecked},
                    {"GetChecked", &GetChecked},
                },
                shared);
            // Both tables are bound to Control, which lets them share the handlers that take a
            // Control&.
            LuaBinding::Register(state, LuaBinding::Table<Control>{"Button", buttonRows.data()});
            LuaBinding::Register(state, LuaBinding::Table<Control>{"RadioButton", radioRows.data()});
        }
    }
}
