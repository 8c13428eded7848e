#pragma once

// The userdata that stand for engine objects in script states: an object's
// "faces".
//
// A script holds an engine object as a userdata of one address that adds no
// reference and releases nothing, so the object may be destroyed while a
// script still keeps it. To let no such userdata outlive its object
// unnoticed, a script state keeps one userdata per object and script word,
// and the object's destructor clears the address in every one of them, in
// every open script state. The script then keeps a userdata under the same
// metatable whose calls find no object: they do nothing and give no result,
// as for any value that is no object of the class.
//
// Each state holds, in its registry, a table with weak values from an
// object's mark (below) to the object's faces: a table from script word to
// userdata, which is also the environment of each of them, so it lives
// exactly as long as one of them does. The mark is a member of the object,
// so its address names the object and its destructor runs with the
// object's.
//
// An object never handed to a script pays one flag test when it is
// destroyed; a handed-out one a table look-up in each open script state.
// Scripts run on the main thread only, and an object handed to one is
// destroyed there.

struct lua_State;

namespace LuaBinding
{
    class FaceMark;

    // Pushes the userdata that stands for the object holding mark under
    // word, made the first time (holding address, under the registry's
    // metatable for word), and marks the object as handed out. A null
    // address gives a new userdata holding null. Returns 1, the number of
    // values pushed.
    int PushFace(lua_State* state, void* address, const char* word, const FaceMark& mark);

    // True for the userdata of an object that has been destroyed.
    bool IsReleasedFace(lua_State* state, int index);

    // Kept as a member by every object a script may hold by address: whether
    // the object has been handed to a script. A copy of an object has not
    // been. Its destructor makes every userdata of the object, in every open
    // script state, stop pointing at it.
    class FaceMark
    {
    public:
        FaceMark() noexcept = default;
        FaceMark(const FaceMark&) noexcept {}
        FaceMark& operator=(const FaceMark&) noexcept { return *this; }
        ~FaceMark()
        {
            if (handedOut)
                Release();
        }

    private:
        friend int PushFace(lua_State* state, void* address, const char* word, const FaceMark& mark);

        void Release() const noexcept;

        mutable bool handedOut = false;
    };
}
