/*
 * Gives Lua scripts 2D shapes as userdata whose first pointer-sized slot holds the shape's
 * address, so a borrowed shape and an owned copy are read alike. PushAddressToScript stores the
 * address of an object living elsewhere, while PushAddressedStorage reserves room behind the slot
 * for the header's PushCopyToScript to fill. Both look up the metatable by its registry name.
 */
#include "Math_Script.h"

#include "Math_Circle2D.h"
#include "Math_Line2D.h"
#include "Math_LineSegment2D.h"
#include "Math_Ray2D.h"

#include <lua.hpp>

#include <cstddef>

namespace Math
{
    namespace
    {
        // Expects the userdata on top of the stack and leaves it there: lua_setmetatable or the
        // pop takes the fetched field off.
        void SetMetatable(lua_State* state, const char* scriptName)
        {
            lua_getfield(state, LUA_REGISTRYINDEX, scriptName);
            if (lua_istable(state, -1))
                lua_setmetatable(state, -2);
            else
                lua_pop(state, 1);
        }

        // The value follows the address; Lua aligns a userdata for pointers
        // and doubles, so the value is aligned as well.
        constexpr std::size_t kValueOffset = sizeof(void*);
    }

    // The userdata does not keep the object alive, so the object must outlive the script's use of
    // it.
    void PushAddressToScript(lua_State* state, void* address, const char* scriptName)
    {
        if (state == nullptr)
            return;
        void** userdata = static_cast<void**>(lua_newuserdata(state, sizeof(void*)));
        *userdata = address;
        SetMetatable(state, scriptName);
    }

    void* PushAddressedStorage(lua_State* state, unsigned size, const char* scriptName)
    {
        if (state == nullptr)
            return nullptr;
        auto* block = static_cast<unsigned char*>(lua_newuserdata(state, kValueOffset + size));
        void* room = block + kValueOffset;
        *reinterpret_cast<void**>(block) = room;
        SetMetatable(state, scriptName);
        return room;
    }

    void PushLineSegmentCopyToScript(lua_State* state, const LineSegment2D& segment)
    {
        PushCopyToScript(state, segment, "LineSegment2D");
    }

    void LineSegment2D::PushToScript(lua_State* state)
    {
        PushAddressToScript(state, this, "LineSegment2D");
    }

    void Circle2D::PushToScript(lua_State* state)
    {
        PushAddressToScript(state, this, "Circle2D");
    }

    void Ray2D::PushToScript(lua_State* state)
    {
        PushAddressToScript(state, this, "Ray2D");
    }

    void Ray2D::PushCopyToScript(lua_State* state, const Ray2D& ray)
    {
        // The Math:: is needed: inside the class, the member of the same name hides the template.
        Math::PushCopyToScript(state, ray, "Ray2D");
    }

    void Line2D::PushToScript(lua_State* state)
    {
        PushAddressToScript(state, this, "Line2D");
    }
}
