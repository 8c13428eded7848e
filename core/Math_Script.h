#pragma once

// Handing the 2D shape values to scripts: a userdata holding the value's
// address, with the metatable the script registry holds under the value's
// script name (none when the registry has no such table).

#include <new>

struct lua_State;

namespace Math
{
    class LineSegment2D;

    void PushAddressToScript(lua_State* state, void* address, const char* scriptName);

    // Reserves a userdata with room for the address and a value after it;
    // returns the room for the value (null without a state).
    void* PushAddressedStorage(lua_State* state, unsigned size, const char* scriptName);

    // Pushes a copy that lives inside the userdata itself, so the script owns
    // it and the collector frees it; the address it holds stays valid for as
    // long as the script keeps the value.
    template <typename T>
    T* PushCopyToScript(lua_State* state, const T& value, const char* scriptName)
    {
        static_assert(alignof(T) <= alignof(void*), "the value follows the address inside the userdata");
        void* room = PushAddressedStorage(state, sizeof(T), scriptName);
        return room != nullptr ? new (room) T(value) : nullptr;
    }

    void PushLineSegmentCopyToScript(lua_State* state, const LineSegment2D& segment);
}
