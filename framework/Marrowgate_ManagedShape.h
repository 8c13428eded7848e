#pragma once

// The managed objects a holder's script start leaves, by class. A load makes
// the holder again, starts its script again and reads one record into each
// managed object that start made, in order; a list that has changed since
// (an object added later by a script or a program, or put in another's
// place with another class) writes records no load takes.

#include "Core_Object.h"
#include "Core_SmartPtr.h"
#include "Core_String.h"

#include <cstddef>
#include <string>
#include <vector>

namespace Marrowgate
{
    class ManagedShape
    {
    public:
        // Around each start of the holder's script (its chunk and its
        // "Constructor"). classMade names, by class, the managed objects a
        // new holder of its class lists before any start: those a load's
        // holder, made by the class registry, lists (none for a level or an
        // emitter). A list that is anything else before the first start was
        // handed over, which no load does. A later start adds what its own
        // run adds, as it would on a fresh holder.
        // script is the name of the script the start runs: the one a load
        // starts again is the name the holder's record holds then.
        // holderClass is the holder's class, whose registry object lists
        // classMade.
        template <typename T>
        void BeginStart(const std::vector<Core::SmartPtr<T>>& list, const std::vector<std::string>& classMade,
                        const Core::String& script, const char* holderClass)
        {
            startedScript = std::string(script.data(), script.size());
            if (!based)
            {
                base = classMade;
                baseClass = holderClass != nullptr ? holderClass : "";
                baseAnew.assign(base.size(), true);
                if (ClassesOf(list, 0) != classMade)
                    strayed = true;
            }
            based = true;
            starting = true;
            startSize = list.size();
        }

        // Whether the first start has been seen.
        bool IsBased() const { return based; }

        // madeByTheStart tells an object the start made from one it found
        // (one a load reads from the file before the start runs).
        template <typename T, typename MadeByTheStart>
        void EndStart(const std::vector<Core::SmartPtr<T>>& list, MadeByTheStart madeByTheStart)
        {
            made = base;
            anew = baseAnew;
            const std::vector<std::string> added = ClassesOf(list, startSize);
            made.insert(made.end(), added.begin(), added.end());
            for (std::size_t i = startSize; i < list.size(); ++i)
                anew.push_back(madeByTheStart(list[i].Get()));
            known = true;
            starting = false;
        }

        // Whether a load makes the object at index of the list anew: one the
        // class or a start made, not one a start found. Its record is read
        // into that new object, so the saved one may be no object the file
        // also holds (a layer's): it would come back twice.
        bool LoadMakesAnew(std::size_t index) const { return known && index < anew.size() && anew[index]; }

        // Whether a load's start finds the object at index rather than
        // making it: the start found it in the game as it stood.
        bool LoadFinds(std::size_t index) const { return known && index < anew.size() && !anew[index]; }

        // Whether the object at index came from the start (a copy it made or
        // an object it found), not from the holder's class: the load reads
        // its record into an object that is not new, whose own script has
        // started before (a found one) or whose managed objects its source
        // lent it (a copy).
        bool FromTheStart(std::size_t index) const { return known && index >= base.size() && index < made.size(); }

        // Whether the holder's start added managed objects to what its class
        // made: a second start, as a load's read of its record into an
        // object that is not new runs, would add them again.
        bool StartAddedAny() const { return known && made.size() > base.size(); }

        // Whether a start of the holder's script, as its load runs, makes
        // managed objects (its class's and its start's), so far as the last
        // start here tells.
        bool StartMakesAny() const { return known && !made.empty(); }

        // A start whose script could not be run: nothing was made.
        void AbandonStart() { starting = false; }

        // An object handed over by other than the holder's class (a script,
        // or a program once the holder is in a layer; one handed over before
        // shows at the first start): outside the holder's own start no load
        // hands it over again.
        void NoteHandedOver()
        {
            if (!starting)
                strayed = true;
        }

        // The shape of a copy of the holder. A copy taken while the holder's
        // start runs holds part of what that start makes, while its own load
        // would run the whole start: no load makes its list.
        ManagedShape ForCopy() const
        {
            ManagedShape copy = *this;
            copy.strayed = strayed || starting;
            copy.starting = false;
            return copy;
        }

        // Whether a load would make the list as it stands, starting the
        // script the holder's record names (script): one named since the
        // start (a script's SetScript) is not the one whose start made the
        // list. A holder whose script never ran its start here (started by
        // a peer) is not known and passes, unless it was handed an object no
        // load hands over. A holder of another class (holderClass) than the
        // one whose objects the list began with (a copy a kind's copy
        // constructor made of an object of a game class, as its "OnClone"
        // may) is made by a load without them.
        template <typename T>
        bool LoadMakes(const std::vector<Core::SmartPtr<T>>& list, const Core::String& script,
                       const char* holderClass) const
        {
            if (strayed)
                return false;
            if (!base.empty() && baseClass != (holderClass != nullptr ? holderClass : ""))
                return false;
            return !known ||
                   (ClassesOf(list, 0) == made && startedScript == std::string(script.data(), script.size()));
        }

    private:
        template <typename T>
        static std::vector<std::string> ClassesOf(const std::vector<Core::SmartPtr<T>>& list, std::size_t from)
        {
            std::vector<std::string> classes;
            for (std::size_t i = from; i < list.size(); ++i)
                classes.emplace_back(list[i] ? list[i]->GetClassName() : "");
            return classes;
        }

        std::vector<std::string> base;
        std::string baseClass;
        std::vector<std::string> made;
        std::string startedScript;
        std::vector<bool> baseAnew;
        std::vector<bool> anew;
        std::size_t startSize = 0;
        bool based = false;
        bool known = false;
        bool starting = false;
        bool strayed = false;
    };
}
