// The form's script table, "Form".

#include "Gui_Form.h"

#include "Gui_ScriptTables.h"
#include "Gui_ScriptValues.h"

#include <lua.hpp>

namespace GUI
{
    // Hands the form over under the table name "Form", the name RegisterForm gives the table
    // below, so the two strings have to be changed together.
    void Form::PushToScript(lua_State* state) { PushObjectToScript(state, this, "Form"); }

    namespace ScriptTables
    {
        namespace
        {
            // The userdata of the "Form" table always holds a form.
            Form& AsForm(Control& self) { return static_cast<Form&>(self); }

            using FlagSetter = void (Form::*)(bool);
            using NumberSetter = void (Form::*)(float);

            // Turns a Form setter that takes a bool into a table function. The setter is a
            // template argument, so SetFlag<&Form::SetModal> is a plain function whose address
            // fits in a row. The form arrives as self, which makes index 1 the first script
            // argument.
            template <FlagSetter set>
            int SetFlag(Control& self, lua_State* state)
            {
                bool on = false;
                // Without a readable flag the setter is not called and the form keeps its state.
                if (ReadBool(state, 1, on))
                    (AsForm(self).*set)(on);
                return 0;
            }

            // The same pattern for the caption height and the border sizes. The number goes to the
            // setter as it was read; no range is imposed here.
            template <NumberSetter set>
            int SetNumber(Control& self, lua_State* state)
            {
                float value = 0.0f;
                if (ReadNumber(state, 1, value))
                    (AsForm(self).*set)(value);
                return 0;
            }

            int Close(Control& self, lua_State* state)
            {
                (void)state;
                // The form outlives this call, because it is destroyed only at the end of the
                // update, so the rest of the script call still has a form behind self.
                AsForm(self).Close();
                return 0;
            }

            int GetModal(Control& self, lua_State* state) { return PushBool(state, AsForm(self).IsModal()); }

            int GetShowOnlyControls(Control& self, lua_State* state)
            {
                return PushBool(state, AsForm(self).GetShowOnlyControls());
            }

            int SetPicture(Control& self, lua_State* state)
            {
                // The type is tested exactly: lua_isstring would also accept a number, and
                // lua_tostring would then convert it in place. A missing argument has the type
                // LUA_TNONE and ends here as well, leaving the picture alone.
                if (lua_type(state, 1) != LUA_TSTRING)
                    return 0;
                // Up to the first zero byte, as the form's record keeps it.
                AsForm(self).SetPicture(Core::String(lua_tostring(state, 1)));
                return 0;
            }

            int GetPicture(Control& self, lua_State* state)
            {
                const Core::String& picture = AsForm(self).GetPicture();
                // Lua makes its own copy of the bytes, so the reference into the form need not
                // stay valid after this.
                lua_pushlstring(state, picture.data(), picture.size());
                return 1;
            }

            int SetInactiveModulationColor(Control& self, lua_State* state)
            {
                // The argument count decides: a call without arguments changes nothing, while a
                // first argument of whatever type goes to ReadColor.
                if (lua_gettop(state) >= 1)
                    AsForm(self).SetInactiveModulationColor(ReadColor(state, 1));
                return 0;
            }

            int GetInactiveModulationColor(Control& self, lua_State* state)
            {
                return PushColor(state, AsForm(self).GetInactiveModulationColor());
            }

            int GetCloseButtonVisible(Control& self, lua_State* state)
            {
                return PushBool(state, AsForm(self).GetCloseButtonVisible());
            }

            int GetCaptionHeight(Control& self, lua_State* state) { return PushNumber(state, AsForm(self).GetCaptionHeight()); }

            int GetBottomBorderHeight(Control& self, lua_State* state)
            {
                return PushNumber(state, AsForm(self).GetBottomBorderHeight());
            }

            int GetLeftBorderWidth(Control& self, lua_State* state)
            {
                return PushNumber(state, AsForm(self).GetLeftBorderWidth());
            }

            int GetRightBorderWidth(Control& self, lua_State* state)
            {
                return PushNumber(state, AsForm(self).GetRightBorderWidth());
            }
        }

        void RegisterForm(lua_State* state)
        {
            // Built once and kept for the life of the program, since Register is given a bare
            // pointer to the rows. A local that is not static would leave that pointer dangling if
            // the binding keeps it.
            static const Rows rows = Compose(
                {
                    {"Close", &Close},
                    {"SetPosition", &SetPosition},
                    {"SetOpacity", &SetOpacity},
                    {"SetVisible", &SetVisible},
                    {"SetModal", &SetFlag<&Form::SetModal>},
                    {"GetModal", &GetModal},
                    {"SetShowOnlyControls", &SetFlag<&Form::SetShowOnlyControls>},
                    {"GetShowOnlyControls", &GetShowOnlyControls},
                    {"SetPicture", &SetPicture},
                    {"GetPicture", &GetPicture},
                    {"SetInactiveModulationColor", &SetInactiveModulationColor},
                    {"GetInactiveModulationColor", &GetInactiveModulationColor},
                    {"SetCloseButtonVisible", &SetFlag<&Form::SetCloseButtonVisible>},
                    {"GetCloseButtonVisible", &GetCloseButtonVisible},
                    {"SetCaptionHeight", &SetNumber<&Form::SetCaptionHeight>},
                    {"GetCaptionHeight", &GetCaptionHeight},
                    {"SetBottomBorderHeight", &SetNumber<&Form::SetBottomBorderHeight>},
                    {"GetBottomBorderHeight", &GetBottomBorderHeight},
                    {"SetLeftBorderWidth", &SetNumber<&Form::SetLeftBorderWidth>},
                    {"GetLeftBorderWidth", &GetLeftBorderWidth},
                    {"SetRightBorderWidth", &SetNumber<&Form::SetRightBorderWidth>},
                    {"GetRightBorderWidth", &GetRightBorderWidth},
                },
                {"SetVisible", "SetOpacity"});
            // The rows take a Control, not a Form, which is why the functions above go through
            // AsForm before they reach the form's own methods.
            LuaBinding::Register(state, LuaBinding::Table<Control>{"Form", rows.data()});
        }
    }
}
