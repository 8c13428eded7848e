// The rectangle's script table, "NRectangle". Scripts get copies of
// rectangles that live inside their userdata.

#include "Gui_Rectangle.h"

#include "Core_ScriptBinding.h"
#include "Gui_ScriptTables.h"
#include "Gui_ScriptValues.h"
#include "Math_Script.h"

#include <lua.hpp>

namespace GUI
{
    namespace ScriptTables
    {
        namespace
        {
            using RectangleRow = LuaBinding::Row<NRectangle>;
            using Setter = void (NRectangle::*)(float);
            using Getter = float (NRectangle::*)() const;

            // The setter is a template argument, so each instance is an ordinary function that a
            // table row can point to. When argument 1 does not read as a number, the rectangle
            // keeps its value.
            template <Setter set>
            int SetValue(NRectangle& self, lua_State* state)
            {
                float value = 0.0f;
                if (ReadNumber(state, 1, value))
                    (self.*set)(value);
                return 0;
            }

            // Serves the computed edges too: GetRight and GetTop follow from position and size and
            // have no setter rows. SetWidth therefore moves the right edge and leaves the left one
            // in place.
            template <Getter get>
            int GetValue(NRectangle& self, lua_State* state)
            {
                return PushNumber(state, (self.*get)());
            }

            int LuaZeroize(NRectangle& self, lua_State* state)
            {
                (void)state;
                // Resets the script's own rectangle in place; with width and height 0, IsValid
                // then answers false.
                self = NRectangle();
                return 0;
            }

            int SetPosition(NRectangle& self, lua_State* state)
            {
                // Argument numbers start after the rectangle itself, which arrives as self.
                // Without an argument the position stays as it was.
                if (lua_gettop(state) >= 1)
                    self.SetPosition(ReadPoint(state, 1));
                return 0;
            }

            int GetPosition(NRectangle& self, lua_State* state) { return PushPoint(state, self.left, self.bottom); }

            int SetSize(NRectangle& self, lua_State* state)
            {
                if (lua_gettop(state) < 1)
                    return 0;
                // The size comes as a vector, x for the width and y for the height. It is stored
                // without a range check here; IsValid is what tells a script that a size is too
                // small.
                const Math::Vector2D size = ReadSize(state, 1);
                self.width = size.x;
                self.height = size.y;
                return 0;
            }

            int GetSize(NRectangle& self, lua_State* state) { return PushSize(state, self.width, self.height); }

            int IsInside(NRectangle& self, lua_State* state)
            {
                float x = 0.0f;
                float y = 0.0f;
                // Without two numbers nothing is returned, which a script sees as nil and not as
                // false.
                if (!ReadNumber(state, 1, x) || !ReadNumber(state, 2, y))
                    return 0;
                // Edges count as inside: a rectangle at 0, 0 of size 10 by 10 contains the point
                // 10, 10.
                return PushBool(state, self.Contains(x, y));
            }

            int IsValid(NRectangle& self, lua_State* state) { return PushBool(state, self.IsValid()); }

            int Translate(NRectangle& self, lua_State* state)
            {
                float dx = 0.0f;
                float dy = 0.0f;
                // Both offsets are read before either is applied, so a bad second argument cannot
                // leave the rectangle moved along x only.
                if (ReadNumber(state, 1, dx) && ReadNumber(state, 2, dy))
                {
                    self.left += dx;
                    self.bottom += dy;
                }
                return 0;
            }

            // Works on its two arguments alone; self takes no part, and neither argument is
            // changed. If either is not an NRectangle, nothing is returned.
            int Intersect(NRectangle& self, lua_State* state)
            {
                (void)self;
                const auto* a = LuaBinding::ToObject<NRectangle>(state, 1, {"NRectangle"});
                const auto* b = LuaBinding::ToObject<NRectangle>(state, 2, {"NRectangle"});
                if (a == nullptr || b == nullptr)
                    return 0;
                NRectangle result;
                // The result is pushed whether or not the two overlap, so the script has to ask
                // IsValid. Rectangles 0, 0, 10, 10 and 20, 0, 10, 10 give 20, 0, -10, 10.
                NRectangle::Intersect(result, *a, *b);
                // result ends with this call, so the script is given a copy.
                Math::PushCopyToScript(state, result, "NRectangle");
                return 1;
            }

            // The functions named here are the ones in this unnamed namespace; its SetPosition and
            // IsValid take an NRectangle, and SetPosition hides the Control version declared in
            // ScriptTables. The null row marks the end and must stay last.
            const RectangleRow rectangleRows[] = {
                {"LuaZeroize", &LuaZeroize},
                {"SetPosition", &SetPosition},
                {"GetPosition", &GetPosition},
                {"SetSize", &SetSize},
                {"GetSize", &GetSize},
                {"SetLeft", &SetValue<&NRectangle::SetLeft>},
                {"GetLeft", &GetValue<&NRectangle::GetLeft>},
                {"SetBottom", &SetValue<&NRectangle::SetBottom>},
                {"GetBottom", &GetValue<&NRectangle::GetBottom>},
                {"SetWidth", &SetValue<&NRectangle::SetWidth>},
                {"GetWidth", &GetValue<&NRectangle::GetWidth>},
                {"SetHeight", &SetValue<&NRectangle::SetHeight>},
                {"GetHeight", &GetValue<&NRectangle::GetHeight>},
                {"GetRight", &GetValue<&NRectangle::GetRight>},
                {"GetTop", &GetValue<&NRectangle::GetTop>},
                {"IsInside", &IsInside},
                {"IsValid", &IsValid},
                {"Translate", &Translate},
                {"Intersect", &Intersect},
                {nullptr, nullptr},
            };
        }

        void RegisterRectangle(lua_State* state)
        {
            LuaBinding::Register(state, LuaBinding::Table<NRectangle>{"NRectangle", rectangleRows});
        }
    }
}
