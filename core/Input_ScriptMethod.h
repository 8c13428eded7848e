#pragma once

struct lua_State;

namespace Input {

// One row of a device's script table: the word scripts call and the entry
// that serves it (reads its arguments from stack index 1, returns the number
// of results pushed). A row with a null name ends the table.
template <class T>
struct ScriptMethod {
    const char* name;
    int (T::*entry)(lua_State* state);
};

} // namespace Input
