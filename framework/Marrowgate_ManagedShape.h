#pragma once

// The managed objects a holder's script start leaves, by class. A load makes
// the holder again, starts its script again and reads one record into each
// managed object that start made, in order; a list that has changed since
// (an object added later by a script or a program, or put in another's
// place with another class) writes records no load takes.

#include "Core_Object.h"
#include "Core_SmartPtr.h"

#include <cstddef>
#include <string>
#include <vector>

namespace Marrowgate
{
    class ManagedShape
    {
    public:
        // Around each start of the holder's script (its chunk and its
        // "Constructor"). The objects listed before the first start are the
        // ones the holder's class makes, which a load makes too; a later
        // start adds what its own run adds, as it would on a fresh holder.
        template <typename T>
        void BeginStart(const std::vector<Core::SmartPtr<T>>& list)
        {
            if (!based)
                base = ClassesOf(list, 0);
            based = true;
            startSize = list.size();
        }

        template <typename T>
        void EndStart(const std::vector<Core::SmartPtr<T>>& list)
        {
            made = base;
            const std::vector<std::string> added = ClassesOf(list, startSize);
            made.insert(made.end(), added.begin(), added.end());
            known = true;
        }

        // Whether a load would make the list as it stands. A holder whose
        // script never ran its start here (started by a peer) is not known
        // and passes.
        template <typename T>
        bool LoadMakes(const std::vector<Core::SmartPtr<T>>& list) const
        {
            return !known || ClassesOf(list, 0) == made;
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
        std::vector<std::string> made;
        std::size_t startSize = 0;
        bool based = false;
        bool known = false;
    };
}
