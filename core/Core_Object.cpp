/*
 * Gives the engine's root class its default behaviour and registers Create under the name
 * "Object". Subclasses replace these defaults with their own and push themselves to scripts
 * through PushObjectToScript.
 */
#include "Core_Object.h"

#include "Core_ClassRegistrar.h"
#include "Core_ScriptBinding.h"

namespace Core
{
    namespace
    {
        const ClassRegistrar objectRegistrar("Object", &Object::Create);
    }

    LuaScript* Object::GetScript() const
    {
        return nullptr;
    }

    void Object::PushToScript(lua_State* state)
    {
        PushObjectToScript(state, this, "Object");
    }

    Object::~Object() = default;

    Object* Object::Clone() const
    {
        // Object has no content to copy, so a fresh one will do. A subclass that leaves Clone
        // alone gets a plain Object back, without its own data.
        return new (__FILE__, __LINE__) Object();
    }

    void Object::Save(File&)
    {
    }

    void Object::Load(File&)
    {
    }

    const char* Object::GetClassName() const
    {
        return "Object";  // the name objectRegistrar holds, usable before it is built
    }

    int Object::GetSize() const
    {
        return static_cast<int>(sizeof(Object));
    }

    Object* Object::Create()
    {
        return new (__FILE__, __LINE__) Object();
    }

    void Object::PushObjectToScript(lua_State* state, Object* object, const char* scriptName)
    {
        if (state != nullptr)
            LuaBinding::PushObject(state, object, scriptName);
    }
}
