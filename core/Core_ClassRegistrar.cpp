#include "Core_ClassRegistrar.h"

namespace Core
{
    ClassRegistrar::ClassRegistrar(const char* name, ObjectFactory create) : name(name), create(create)
    {
        if (name != nullptr)
            GetRegistry().emplace(name, *this);  // a name already present keeps its first entry
    }

    ClassRegistrar::Registry& ClassRegistrar::GetRegistry()
    {
        static Registry registry;
        return registry;
    }

    const ClassRegistrar& ClassRegistrar::Find(const char* name)
    {
        // Unknown names (they may come from a stream or a peer) are not added,
        // so the registry cannot be grown from outside.
        static const ClassRegistrar unknown(nullptr, nullptr);
        if (name == nullptr)
            return unknown;
        const Registry& registry = GetRegistry();
        auto found = registry.find(name);
        return found != registry.end() ? found->second : unknown;
    }

    Object* ClassRegistrar::CreateObject(const char* name)
    {
        const ClassRegistrar& entry = Find(name);
        return entry.create != nullptr ? entry.create() : nullptr;
    }
}
