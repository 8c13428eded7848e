// The control's script table, "Control".

#include "Gui_Control.h"

#include "Gui_HUD.h"
#include "Gui_ScriptTables.h"
#include "Gui_ScriptValues.h"
#include "Math_Script.h"

#include <lua.hpp>

#include <algorithm>
#include <cstring>

namespace GUI
{
    // "Control" is the name RegisterControl gives the script table, and the two must stay equal
    // for a script to reach the methods on a pushed control.
    void Control::PushToScript(lua_State* state) { PushObjectToScript(state, this, "Control"); }

    namespace ScriptTables
    {
        namespace
        {
            // The control arrives as self, and the rows read the script's first argument at index
            // 1. An explicit nil counts as an argument here.
            bool HasArgument(lua_State* state) { return lua_gettop(state) >= 1; }

            // Passes the length, so zero bytes inside text do not cut it short; Lua keeps its own
            // copy of the characters.
            int PushString(lua_State* state, const Core::String& text)
            {
                lua_pushlstring(state, text.data(), text.size());
                return 1;
            }

            // Up to the first zero byte: a record keeps no more of a string,
            // so a control holds what a load gives back.
            bool ReadString(lua_State* state, int index, Core::String& text)
            {
                // The exact type is asked for because lua_isstring also accepts numbers, and
                // lua_tostring would then turn the number on the stack into a string. A call such
                // as SetText(5) therefore changes nothing.
                if (lua_type(state, index) != LUA_TSTRING)
                    return false;
                text = lua_tostring(state, index);
                return true;
            }

            // Returns the count of results, as the row functions do. A null control pushes
            // nothing, so an assignment in the script receives nil.
            int PushControl(lua_State* state, Control* control)
            {
                if (control == nullptr)
                    return 0;
                control->PushToScript(state);
                return 1;
            }

            int PushRectangle(lua_State* state, const NRectangle& rectangle)
            {
                Math::PushCopyToScript(state, rectangle, "NRectangle");
                return 1;
            }

            // Replaces one coordinate and keeps the other: with the control at (10, 20),
            // SetPositionX(50) asks for (50, 20). An argument ReadNumber does not accept leaves
            // the position alone.
            int SetPositionX(Control& self, lua_State* state)
            {
                float x = 0.0f;
                if (ReadNumber(state, 1, x))
                    self.SetPosition(Math::Vector2D(x, self.GetPosition().y));
                return 0;
            }

            int SetPositionY(Control& self, lua_State* state)
            {
                float y = 0.0f;
                if (ReadNumber(state, 1, y))
                    self.SetPosition(Math::Vector2D(self.GetPosition().x, y));
                return 0;
            }

            int GetPosition(Control& self, lua_State* state)
            {
                return PushPoint(state, self.GetPosition().x, self.GetPosition().y);
            }

            int GetPositionX(Control& self, lua_State* state) { return PushNumber(state, self.GetPosition().x); }
            int GetPositionY(Control& self, lua_State* state) { return PushNumber(state, self.GetPosition().y); }

            // Goes through SetSize with the present height, so a control of 100 by 30 given the
            // width 80 is asked to become 80 by 30. SetHeight mirrors this.
            int SetWidth(Control& self, lua_State* state)
            {
                float value = 0.0f;
                if (ReadNumber(state, 1, value))
                    self.SetSize(value, self.GetHeight());
                return 0;
            }

            int GetWidth(Control& self, lua_State* state) { return PushNumber(state, self.GetWidth()); }

            int SetHeight(Control& self, lua_State* state)
            {
                float value = 0.0f;
                if (ReadNumber(state, 1, value))
                    self.SetSize(self.GetWidth(), value);
                return 0;
            }

            int GetHeight(Control& self, lua_State* state) { return PushNumber(state, self.GetHeight()); }

            int SetControlSize(Control& self, lua_State* state)
            {
                // ReadSize hands back a value with no sign of failure, so a call without arguments
                // has to be stopped here or it would still reach SetSize.
                if (!HasArgument(state))
                    return 0;
                const Math::Vector2D size = ReadSize(state, 1);
                self.SetSize(size.x, size.y);
                return 0;
            }

            int GetControlSize(Control& self, lua_State* state)
            {
                return PushSize(state, self.GetWidth(), self.GetHeight());
            }

            int SetSkin(Control& self, lua_State* state)
            {
                Core::String name;
                if (ReadString(state, 1, name))
                    self.SetSkin(name);
                return 0;
            }

            int GetSkin(Control& self, lua_State* state) { return PushString(state, self.GetSkin()); }

            int SetText(Control& self, lua_State* state)
            {
                Core::String text;
                if (ReadString(state, 1, text))
                    self.SetText(text);
                return 0;
            }

            int GetText(Control& self, lua_State* state) { return PushString(state, self.GetText()); }
            // Asks IsVisibleInHierarchy rather than returning the value SetVisible was given, so
            // the two can differ. GetOpacity and GetEnabled are likewise answered by
            // GetEffectiveOpacity and IsEnabledInHierarchy.
            int GetVisible(Control& self, lua_State* state) { return PushBool(state, self.IsVisibleInHierarchy()); }

            int SetFont(Control& self, lua_State* state)
            {
                Core::String name;
                if (ReadString(state, 1, name))
                    self.SetFont(name);
                return 0;
            }

            int GetFont(Control& self, lua_State* state) { return PushString(state, self.GetFontName()); }

            int GetModulationColor(Control& self, lua_State* state)
            {
                return PushColor(state, self.GetModulationColor());
            }

            int SetTextModulationColor(Control& self, lua_State* state)
            {
                if (HasArgument(state))
                    self.SetTextModulationColor(ReadColor(state, 1));
                return 0;
            }

            int GetTextModulationColor(Control& self, lua_State* state)
            {
                return PushColor(state, self.GetTextModulationColor());
            }

            int GetOpacity(Control& self, lua_State* state) { return PushNumber(state, self.GetEffectiveOpacity()); }
            int GetEnabled(Control& self, lua_State* state) { return PushBool(state, self.IsEnabledInHierarchy()); }

            int SetName(Control& self, lua_State* state)
            {
                Core::String name;
                if (ReadString(state, 1, name))
                    self.SetName(name);
                return 0;
            }

            int GetName(Control& self, lua_State* state) { return PushString(state, self.GetName()); }

            // When ReadBool rejects the argument the setting stays as it is; the initial false is
            // not applied in its place.
            int SetTabStop(Control& self, lua_State* state)
            {
                bool on = false;
                if (ReadBool(state, 1, on))
                    self.SetTabStop(on);
                return 0;
            }

            int GetTabStop(Control& self, lua_State* state) { return PushBool(state, self.IsTabStop()); }

            int SetTabIndex(Control& self, lua_State* state)
            {
                int32_t index = 0;
                if (ReadInteger(state, 1, index))
                    self.SetTabIndex(index);
                return 0;
            }

            int GetTabIndex(Control& self, lua_State* state) { return PushNumber(state, self.GetTabIndex()); }

            int Destroy(Control& self, lua_State* state)
            {
                (void)state;
                self.Destroy();
                return 0;
            }

            int GetRectangle(Control& self, lua_State* state) { return PushRectangle(state, self.GetRectangle()); }

            int GetClientRectangle(Control& self, lua_State* state)
            {
                return PushRectangle(state, self.GetClientRectangle());
            }

            int GetFocused(Control& self, lua_State* state) { return PushBool(state, self.IsFocused()); }

            int SetUserData(Control& self, lua_State* state)
            {
                // A value that ToEngineObject does not turn into an object leaves the old user
                // data in place.
                if (Core::Object* object = LuaBinding::ToEngineObject(state, 1))
                    self.SetUserData(object);
                return 0;
            }

            int GetUserData(Control& self, lua_State* state)
            {
                Core::Object* object = self.GetUserData();
                if (object == nullptr)
                    return 0;
                object->PushToScript(state);
                return 1;
            }

            int AddControl(Control& self, lua_State* state)
            {
                // The list gives ToObject the table names it may accept, and a value it turns down
                // is ignored. A new control class with a script table of its own needs its name
                // added here.
                auto* child = LuaBinding::ToObject<Control>(state, 1, {"Control", "Form", "Button", "RadioButton"});
                if (child != nullptr)
                    self.AddControl(child);
                return 0;
            }

            int GetControl(Control& self, lua_State* state)
            {
                int32_t index = 0;
                Core::String name;
                // The integer reading is tried first, and a string is looked up by name only if
                // that fails. A null from either lookup gives the script no result.
                if (ReadInteger(state, 1, index))
                    return PushControl(state, self.GetControl(index));
                if (ReadString(state, 1, name))
                    return PushControl(state, self.FindControl(name));
                return 0;
            }

            int GetParent(Control& self, lua_State* state) { return PushControl(state, self.GetParent()); }
            int GetControlsCount(Control& self, lua_State* state) { return PushNumber(state, self.GetControlsCount()); }
        }

        // Stands outside the unnamed namespace, like the functions after it, so that code in other
        // files can put it into its own table rows.
        int SetPosition(Control& self, lua_State* state)
        {
            float x = 0.0f;
            float y = 0.0f;
            // Takes a table or two numbers. SetPosition(10, 20) asks for (10, 20), while
            // SetPosition(10) fails at the second ReadNumber and changes nothing: unlike
            // SetPositionX, it does not move one axis alone.
            if (lua_istable(state, 1))
                self.SetPosition(ReadPoint(state, 1));
            else if (ReadNumber(state, 1, x) && ReadNumber(state, 2, y))
                self.SetPosition(Math::Vector2D(x, y));
            return 0;
        }

        int SetOpacity(Control& self, lua_State* state)
        {
            float value = 0.0f;
            if (ReadNumber(state, 1, value))
                self.SetOpacity(value);
            return 0;
        }

        int SetVisible(Control& self, lua_State* state)
        {
            bool on = false;
            if (ReadBool(state, 1, on))
                self.SetVisible(on);
            return 0;
        }

        int SetEnabled(Control& self, lua_State* state)
        {
            bool on = false;
            if (ReadBool(state, 1, on))
                self.SetEnabled(on);
            return 0;
        }

        int SetModulationColor(Control& self, lua_State* state)
        {
            if (HasArgument(state))
                self.SetModulationColor(ReadColor(state, 1));
            return 0;
        }

        // Its row comes after GetControlsCount, so Compose does not copy it: a composed table that
        // wants it has to pass it among its own rows.
        int UpdatePosition(Control& self, lua_State* state)
        {
            (void)state;
            self.UpdatePosition();
            return 0;
        }

        // Builds the table on the first call and returns the same one from then on. As it is
        // static, the pointer RegisterControl takes from data() stays valid after that call.
        const Rows& ControlRows()
        {
            // The order matters to Compose, which copies the rows from SetPositionX to
            // GetControlsCount. A new row belongs between these two if composed tables are to have
            // it, and outside them if not.
            static const Rows rows = {
                {"SetPosition", &SetPosition},
                {"SetPositionX", &SetPositionX},
                {"SetPositionY", &SetPositionY},
                {"GetPosition", &GetPosition},
                {"GetPositionX", &GetPositionX},
                {"GetPositionY", &GetPositionY},
                {"SetWidth", &SetWidth},
                {"GetWidth", &GetWidth},
                {"SetHeight", &SetHeight},
                {"GetHeight", &GetHeight},
                {"SetControlSize", &SetControlSize},
                {"GetControlSize", &GetControlSize},
                {"SetSkin", &SetSkin},
                {"GetSkin", &GetSkin},
                {"SetText", &SetText},
                {"GetText", &GetText},
                {"SetVisible", &SetVisible},
                {"GetVisible", &GetVisible},
                {"SetFont", &SetFont},
                {"GetFont", &GetFont},
                {"SetModulationColor", &SetModulationColor},
                {"GetModulationColor", &GetModulationColor},
                {"SetTextModulationColor", &SetTextModulationColor},
                {"GetTextModulationColor", &GetTextModulationColor},
                {"SetOpacity", &SetOpacity},
                {"GetOpacity", &GetOpacity},
                {"SetEnabled", &SetEnabled},
                {"GetEnabled", &GetEnabled},
                {"SetName", &SetName},
                {"GetName", &GetName},
                {"SetTabStop", &SetTabStop},
                {"GetTabStop", &GetTabStop},
                {"SetTabIndex", &SetTabIndex},
                {"GetTabIndex", &GetTabIndex},
                {"Destroy", &Destroy},
                {"GetRectangle", &GetRectangle},
                {"GetClientRectangle", &GetClientRectangle},
                {"GetFocused", &GetFocused},
                {"SetUserData", &SetUserData},
                {"GetUserData", &GetUserData},
                {"AddControl", &AddControl},
                {"GetControl", &GetControl},
                {"GetParent", &GetParent},
                {"GetControlsCount", &GetControlsCount},
                {"UpdatePosition", &UpdatePosition},
                {nullptr, nullptr},
            };
            return rows;
        }

        // Builds the table of another class: its own rows, then Control's shared range without the
        // skipped names, then the closing null row. With own holding a SetText and skipped naming
        // "SetText", the result has the new SetText only; if skipped left it out, both would be in
        // the table. own must not contain a null row, since that would end the table early.
        Rows Compose(std::initializer_list<Row> own, std::initializer_list<const char*> skipped)
        {
            Rows rows(own);
            const Rows& control = ControlRows();
            bool inRange = false;
            for (const Row& row : control)
            {
                // Reached only if the GetControlsCount row is missing; a null name must not get to
                // strcmp.
                if (row.name == nullptr)
                    break;
                // Stays true once SetPositionX has been met. If that row were renamed, the range
                // would never open and only the own rows would come out.
                inRange = inRange || std::strcmp(row.name, "SetPositionX") == 0;
                const bool skip = std::any_of(skipped.begin(), skipped.end(),
                                              [&row](const char* name) { return std::strcmp(name, row.name) == 0; });
                if (inRange && !skip)
                    rows.push_back(row);
                // Tested after the copy, so GetControlsCount itself is included, and tested even
                // for a skipped row, so skipping it still closes the range.
                if (std::strcmp(row.name, "GetControlsCount") == 0)
                    break;
            }
            // The loop stops before the table's own null row, so the end mark has to be added
            // here.
            rows.push_back({nullptr, nullptr});
            return rows;
        }

        void RegisterControl(lua_State* state)
        {
            LuaBinding::Register(state, LuaBinding::Table<Control>{"Control", ControlRows().data()});
        }
    }
}
