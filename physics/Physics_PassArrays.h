#pragma once

// Sizing of the arrays the solver keeps from pass to pass. A vector's assign
// allocates exactly the size asked for, and a resize grows on the last
// pass's size, so an array whose passes set a new largest count a row at a
// time would go to the heap at each of them; these grow its storage at least
// twofold instead, and a warm frame finds the room it needs already there.
// The first growth makes room for a few hundred elements at once, so that
// the frames after a level switch do not grow a row at a time either.

#include <algorithm>
#include <cstddef>

namespace Physics2D
{

// The least storage an array is grown to.
inline constexpr std::size_t FirstPassRoom = 256;

// Makes room for count elements, growing the storage at least twofold.
template <class Vector>
void ReserveForPass(Vector& array, std::size_t count)
{
    if (count > array.capacity())
        array.reserve(std::max({count, 2 * array.capacity(), FirstPassRoom}));
}

// array.resize(count) on storage grown by ReserveForPass.
template <class Vector>
void ResizeForPass(Vector& array, std::size_t count)
{
    ReserveForPass(array, count);
    array.resize(count);
}

// array.assign(count, value) on storage grown by ReserveForPass.
template <class Vector, class Value>
void AssignForPass(Vector& array, std::size_t count, const Value& value)
{
    ReserveForPass(array, count);
    array.assign(count, value);
}

// Makes room for count elements, exactly: the room given ahead of the
// passes, from the most a pass can ask for.
template <class Vector>
void ReserveAhead(Vector& array, std::size_t count)
{
    if (count > array.capacity())
        array.reserve(count);
}

} // namespace Physics2D
