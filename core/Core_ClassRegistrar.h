#pragma once

// The class registry: class names mapped to factory functions, so that a
// stream can re-create an object from the name written beside it. Every
// serialisable class owns one global registrar, built by a static
// initialiser; nothing is registered later. The first registration of a name
// stays. Lookups never add entries, so after start-up the registry is
// read-only and may be searched from any thread.

#include <cstring>
#include <map>

namespace Core
{
    class Object;

    using ObjectFactory = Object* (*)();

    struct ClassNameLess
    {
        // Byte-wise, as strcmp orders them.
        bool operator()(const char* a, const char* b) const noexcept { return std::strcmp(a, b) < 0; }
    };

    class ClassRegistrar
    {
    public:
        using Registry = std::map<const char*, ClassRegistrar, ClassNameLess>;

        // Stores both and registers the pair under name (the name must live
        // as long as the program: a string literal).
        ClassRegistrar(const char* name, ObjectFactory create);

        // The registry, created on first use.
        static Registry& GetRegistry();

        // The registered entry for name; for an unknown name (or null) an
        // entry with a null name and a null factory.
        static const ClassRegistrar& Find(const char* name);

        // A new object (reference count 0) of the class registered under
        // name, or null when the name is unknown or its factory gives none.
        static Object* CreateObject(const char* name);

        const char* name;
        ObjectFactory create;
    };
}
