#pragma once

// The per-slot record of one kind of static that the collision step reads
// instead of the statics themselves, packed in one array.

#include <cstdint>
#include <vector>

namespace Collision2D
{

// What the collision step reads of each static of one kind that a moving
// object's cells list, by table slot, end to end in one array: whether a
// static holds the slot, its Z, the stamp of the last object tested against
// it and its shape object. The step reads these instead of the statics
// themselves, which lie scattered over the heap; a level's entries (16 bytes
// each) stay in the cache where its statics would not. The shape is kept by
// address, so that a shape changed in place (a script may) is read as it is.
template <class Shape>
class PackedStatics
{
public:
    struct Entry
    {
        const Shape* shape = nullptr;
        std::uint32_t testedStamp = 0;
        std::uint8_t z = 0;
        std::uint8_t held = 0;
    };

    void Hold(std::int32_t slot, const Shape* shape, std::uint8_t z)
    {
        const std::size_t index = static_cast<std::size_t>(slot);
        if (index >= entries.size())
            entries.resize(index + 1);
        Entry& entry = entries[index];
        entry.shape = shape;
        entry.z = z;
        entry.held = 1;
    }
    void Release(std::int32_t slot)
    {
        if (static_cast<std::size_t>(slot) < entries.size())
            entries[static_cast<std::size_t>(slot)] = Entry{};
    }
    void Clear() { entries.clear(); }
    // The entry of a slot that holds a static, or null.
    Entry* Find(std::int32_t slot)
    {
        const std::size_t index = static_cast<std::size_t>(slot);
        if (slot < 0 || index >= entries.size() || entries[index].held == 0)
            return nullptr;
        return &entries[index];
    }

private:
    std::vector<Entry> entries;
};

} // namespace Collision2D
