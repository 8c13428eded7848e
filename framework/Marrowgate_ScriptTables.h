#pragma once

// The binding tables of game objects, texts and cameras, and their
// registration with a script state.

#include "Core_ScriptBinding.h"

namespace Marrowgate
{
    class GameObject;
    class Text;
    class Camera;

    namespace ScriptTables
    {
        extern const LuaBinding::Table<GameObject> GameObjectTable;   // "GameObject", 111 rows
        extern const LuaBinding::Table<Text> TextTable;               // "Text", 113 rows
        extern const LuaBinding::Table<Camera> CameraTable;           // "Camera", 114 rows

        // Registers the three metatables in the state's registry.
        void Register(lua_State* state);
    }
}
