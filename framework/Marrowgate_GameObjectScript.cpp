#include "Marrowgate_GameAccess.h"
#include "Marrowgate_GameObject.h"
#include "Marrowgate_ScriptSeam.h"

namespace Marrowgate
{
    bool GameObject::IsScriptRunning() const
    {
        return script != nullptr && ScriptSeam::IsRunning(script);
    }

    void GameObject::CallScriptHook(const char* hook)
    {
        if (IsScriptRunning())
            ScriptSeam::CallHook(script, hook);
    }

    void GameObject::CallScriptHook(const char* hook, float value)
    {
        if (IsScriptRunning())
            ScriptSeam::CallHook(script, hook, value);
    }

    void GameObject::CallOnClone(const GameObject& source)
    {
        if (hasScript == 0 || script == nullptr)
            return;
        ScriptSeam::CallHook(script, "OnClone", const_cast<GameObject*>(&source));
    }

    void GameObject::StartScript(bool skipConstructor)
    {
        if (!ScriptSeam::StartObjectScript(script, cachedScript, this, GameAccess::GetDirectory(), scriptName))
            return;
        scriptStarted = 1;
        if (!skipConstructor)
            ScriptSeam::CallHook(script, "Constructor");
    }
}
