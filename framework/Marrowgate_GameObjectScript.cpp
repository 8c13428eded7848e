#include "Marrowgate_GameAccess.h"
#include "Marrowgate_GameObject.h"
#include "Marrowgate_NetworkSeam.h"
#include "Marrowgate_ScriptSeam.h"

#include "Core_ClassRegistrar.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace Marrowgate
{
    std::vector<std::string> GameObject::ClassMadeManagedObjects() const
    {
        // What the class makes is the same for every object of it: learnt
        // once, from an object the registry makes as a load would, which
        // takes no id from the objects of the game.
        static std::map<std::string, std::vector<std::string>> known;
        static std::set<std::string> learning;
        const std::string className = GetClassName() != nullptr ? GetClassName() : "";
        const auto found = known.find(className);
        if (found != known.end())
            return found->second;
        // A class whose constructor starts its script is made here again
        // while it is learnt: the object made for the lesson learns nothing.
        if (!learning.insert(className).second)
            return {};
        const uint32_t ids = idCounter;
        std::vector<std::string> classes;
        {
            const Core::SmartPtr<Core::Object> made = Core::ClassRegistrar::CreateObject(className.c_str());
            if (const auto* fresh = dynamic_cast<const GameObject*>(made.Get()))
            {
                for (const Core::SmartPtr<GameObject>& object : fresh->managedObjects)
                    classes.emplace_back(object ? object->GetClassName() : "");
            }
        }
        idCounter = ids;
        learning.erase(className);
        known.emplace(className, classes);
        return classes;
    }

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
        // The copy's script is new and has run nothing yet: it runs the
        // source's chunk first (without "Constructor": the hook is where the
        // copy takes its state from the source), so that the hook called is
        // the one the object's script defines.
        if (!ScriptSeam::IsRunning(script))
        {
            ScriptSeam::SetGlobalObject(script, "self", this);
            ScriptSeam::RunCached(script, source.script);
        }
        ScriptSeam::CallHook(script, "OnClone", const_cast<GameObject*>(&source));
    }

    void GameObject::StartScript(bool skipConstructor)
    {
        BeginScript(skipConstructor, nullptr);
    }

    namespace
    {
        // A peer's text on one line of a readable length.
        std::string CutPeerTextForOneLine(const Core::String& text)
        {
            constexpr std::size_t Longest = 120;
            std::string line(text.data(), std::min(text.size(), Longest));
            for (char& c : line)
            {
                if (c == '\n' || c == '\r' || c == '\0')
                    c = ' ';
            }
            if (text.size() > Longest)
                line += "...";
            return line;
        }
    }

    bool GameObject::StartPeerScript(bool skipConstructor)
    {
        Core::String failure;
        if (BeginScript(skipConstructor, &failure))
            return true;
        const uint32_t owner = NetworkSeam::GetOwnerPlayerId(networkOwner);
        const uint32_t object = NetworkSeam::GetOwnerObjectId(networkOwner);
        std::fprintf(stderr, "Network: a peer's object %u:%u \"%s\" is refused: its script \"%s\" cannot be loaded (%s)\n",
                     owner, object, CutPeerTextForOneLine(name).c_str(), CutPeerTextForOneLine(scriptName).c_str(),
                     CutPeerTextForOneLine(failure).c_str());
        return false;
    }

    bool GameObject::BeginScript(bool skipConstructor, Core::String* peerFailure)
    {
        // A released object has let go of its script for good: nothing
        // would ever delete a new one. A script in the middle of a call is
        // not started over.
        if (released != 0 || ScriptSeam::IsInCall(script))
            return true;
        // A start without "Constructor" (a peer's copy) is not what a load
        // runs: it says nothing of the managed objects a load makes.
        const uint64_t firstMade = GetCreationCounter();
        if (!skipConstructor)
            managedShape.BeginStart(managedObjects,
                                    managedShape.IsBased() || managedObjects.empty() ? std::vector<std::string>()
                                                                                     : ClassMadeManagedObjects(),
                                    scriptName, GetClassName());
        bool started = false;
        bool loadable = true;
        if (peerFailure == nullptr)
            started = ScriptSeam::StartObjectScript(script, cachedScript, this, GameAccess::GetDirectory(), scriptName);
        else
        {
            // Without a script host no object runs a script: nothing is
            // refused for it.
            loadable = ScriptSeam::StartPeerScript(script, cachedScript, this, GameAccess::GetDirectory(), scriptName,
                                                   *peerFailure);
            started = loadable && ScriptSeam::IsRunning(script);
        }
        if (!started)
        {
            managedShape.AbandonStart();
            return loadable;
        }
        scriptStarted = 1;
        if (skipConstructor)
            return true;
        ScriptSeam::CallHook(script, "Constructor");
        managedShape.EndStart(managedObjects,
                              [firstMade](const GameObject* object) { return MadeSince(object, firstMade); });
        return true;
    }
}
