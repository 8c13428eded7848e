#pragma once

// The reference-counted root of the engine's classes. Every object has a
// script face, a copy, a binary form, a class name and a size. Objects start
// with a reference count of 0 and are shared through Core::SmartPtr; the last
// release destroys them through the virtual destructor, which returns their
// bytes to the pool with their own size.
//
// An owner holds what it owns either through a counted reference or, marked
// with SetHeldUncounted, without one (a local object, a member, a plain or
// unique pointer it deletes itself). Counted references others take of a
// marked object never end it: the release that takes its count back to 0
// leaves it to its owner.
//
// Derive from Core::Object only (it already is a Core::Base); a second,
// direct Core::Base would make the allocation operators ambiguous.

#include "Core_Base.h"
#include "Core_ScriptFaces.h"

#include <atomic>
#include <cstdint>

struct lua_State;
class LuaScript;

namespace Core
{
    class File;

    class Object : public Base
    {
    public:
        Object() noexcept = default;
        // A copy starts with no references, whatever the original's count.
        Object(const Object&) noexcept : Base() {}
        Object& operator=(const Object&) noexcept { return *this; }

        // The virtual operations, in this order; subclasses append theirs.
        virtual LuaScript* GetScript() const;                  // null here
        virtual void PushToScript(lua_State* state);           // script name "Object"
        virtual ~Object();
        virtual Object* Clone() const;                         // a new default Object here
        virtual void Save(File& file);                         // writes nothing here
        virtual void Load(File& file);                         // reads nothing here
        virtual const char* GetClassName() const;              // "Object"
        virtual int GetSize() const;                           // sizeof(Core::Object)

        // The factory registered for "Object".
        static Object* Create();

        // Reference counting, used by Core::SmartPtr. The count is atomic so
        // that objects may be shared with worker threads. The release that
        // takes the count from 1 to 0 deletes the object, unless its owner
        // holds it uncounted.
        void AddReference() noexcept { refcount.fetch_add(1, std::memory_order_relaxed); }
        void ReleaseReference() noexcept
        {
            if (refcount.fetch_sub(1, std::memory_order_acq_rel) == 1 && !IsHeldUncounted())
                delete this;
        }
        int32_t GetReferenceCount() const noexcept { return refcount.load(std::memory_order_relaxed); }

        // Set by an owner that holds the object without a counted reference,
        // before it lets anyone else count it; for the object's whole life.
        // The owner ends the object once no one else counts it.
        void SetHeldUncounted() noexcept { heldUncounted.store(true, std::memory_order_relaxed); }
        bool IsHeldUncounted() const noexcept { return heldUncounted.load(std::memory_order_relaxed); }

        // Whether the object has been handed to a script; its userdata there
        // stop pointing at it when it is destroyed (Core_ScriptFaces.h).
        const LuaBinding::FaceMark& GetFaceMark() const noexcept { return faceMark; }

    protected:
        // Pushes the object's userdata for scriptName: a full userdata
        // holding the object's address under the metatable the Lua registry
        // holds under scriptName (none when the registry has no such table),
        // the same one each time in one script state, cleared when the
        // object is destroyed. For the subclasses' PushToScript.
        static void PushObjectToScript(lua_State* state, Object* object, const char* scriptName);

    private:
        std::atomic<int32_t> refcount{0};
        LuaBinding::FaceMark faceMark;
        // Not copied: a copy belongs to whoever holds it.
        std::atomic<bool> heldUncounted{false};
    };
}
