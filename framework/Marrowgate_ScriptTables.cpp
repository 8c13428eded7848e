/*
 * Makes texts and cameras callable from Lua and lists, for game objects, texts and cameras, which
 * method name leads to which function. Each function here gets the object as self and the Lua
 * stack in state, where the first argument is at index 1, and returns how many results it has
 * pushed. The row arrays join shared rows from macros with these functions, the tables give each
 * array its name, and Register puts the three tables into a script state.
 */
#include "Marrowgate_ScriptTables.h"

#include "Marrowgate_Camera.h"
#include "Marrowgate_ScriptEntries.h"
#include "Marrowgate_Text.h"

namespace Marrowgate::ScriptTables
{
    namespace
    {
        using ScriptEntries::Missing;
        using ScriptEntries::PushBool;

        int SetText(Text& self, lua_State* state)
        {
            // When Missing reports argument 1, the setter leaves the text as it is and returns
            // nothing to the script.
            if (Missing(state, 1))
                return 0;
            // luaL_checkstring raises a Lua error for a value that is neither a string nor a
            // number. It does so before the Core::String is made, so no destructor is skipped by
            // the jump.
            const char* text = luaL_checkstring(state, 1);
            self.SetText(Core::String(text));
            return 0;
        }

        int GetText(Text& self, lua_State* state)
        {
            lua_pushlstring(state, self.GetText().data(), self.GetText().size());
            return 1;
        }

        int SetHUDObject(Text& self, lua_State* state)
        {
            if (Missing(state, 1))
                return 0;
            // In Lua only nil and false count as false, so SetHUDObject(0) switches it on.
            self.SetHUDObject(lua_toboolean(state, 1) != 0);
            return 0;
        }

        int IsHUDObject(Text& self, lua_State* state) { return PushBool(state, self.IsHUDObject()); }

        int SetFOV(Camera& self, lua_State* state)
        {
            if (Missing(state, 1))
                return 0;
            self.SetFOV(LuaBinding::CheckFloat(state, 1));
            return 0;
        }

        int GetFOV(Camera& self, lua_State* state)
        {
            lua_pushnumber(state, self.GetFOV());
            return 1;
        }

        int UpdateFromKeyboard(Camera& self, lua_State*)
        {
            self.UpdateFromKeyboard();
            return 0;
        }

        int MakeActiveListener(Camera& self, lua_State*)
        {
            self.MakeActiveListener();
            return 0;
        }

        int IsActiveListener(Camera& self, lua_State* state) { return PushBool(state, self.IsActiveListener()); }

        // The pair of null pointers marks the end of the rows, so new rows go above it.
        const LuaBinding::Row<GameObject> gameObjectRows[] = {
            MARROW_ROWS_OBJECT_FUNCTION(GameObject),
            MARROW_ROWS_ADD_MANAGED_OBJECT(GameObject),
            MARROW_ROWS_MOUNT_TO_NETWORK_OWNER(GameObject),
            MARROW_ROWS_CHANGE_NETWORK_OWNER(GameObject),
            MARROW_ROWS_COLLIDED(GameObject),
            MARROW_ROWS_COLLIDED_DATA(GameObject),
            MARROW_ROWS_SCRIPT(GameObject),
            {nullptr, nullptr},
        };

        const LuaBinding::Row<Text> textRows[] = {
            MARROW_ROWS_OBJECT_FUNCTION(Text),
            MARROW_ROWS_ADD_MANAGED_OBJECT(Text),
            MARROW_ROWS_MOUNT_TO_NETWORK_OWNER(Text),
            MARROW_ROWS_COLLIDED(Text),
            MARROW_ROWS_SCRIPT(Text),
            MARROW_ROWS_NETWORK_DATA(Text),
            {"SetText", &SetText},
            {"GetText", &GetText},
            {"SetHUDObject", &SetHUDObject},
            {"IsHUDObject", &IsHUDObject},
            {"Clone", &ScriptEntries::Clone<Text>},
            {nullptr, nullptr},
        };

        const LuaBinding::Row<Camera> cameraRows[] = {
            MARROW_ROWS_OBJECT_FUNCTION(Camera),
            MARROW_ROWS_MOUNT_TO_NETWORK_OWNER(Camera),
            MARROW_ROWS_COLLIDED(Camera),
            MARROW_ROWS_SCRIPT(Camera),
            MARROW_ROWS_NETWORK_DATA(Camera),
            MARROW_ROWS_ADD_MANAGED_OBJECT(Camera),
            {"SetFOV", &SetFOV},
            {"GetFOV", &GetFOV},
            {"UpdateFromKeyboard", &UpdateFromKeyboard},
            {"MakeActiveListener", &MakeActiveListener},
            {"IsActiveListener", &IsActiveListener},
            {"Clone", &ScriptEntries::Clone<Camera>},
            {nullptr, nullptr},
        };
    }

    // The extern declarations in the header make these const objects visible to other files;
    // without them they would be local to this one.
    const LuaBinding::Table<GameObject> GameObjectTable{"GameObject", gameObjectRows};
    const LuaBinding::Table<Text> TextTable{"Text", textRows};
    const LuaBinding::Table<Camera> CameraTable{"Camera", cameraRows};

    void Register(lua_State* state)
    {
        LuaBinding::Register(state, GameObjectTable);
        LuaBinding::Register(state, TextTable);
        LuaBinding::Register(state, CameraTable);
    }
}
