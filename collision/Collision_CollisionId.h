#pragma once

// Collision ids: a table slot, a collision level and a layer packed into 32
// bits; the bases and type codes of the kinds, and the serial-id counter.

#include <cstdint>

namespace Collision2D
{

// A collision object named from outside the collision module: the slot in its
// layer's table plus the base of its kind (bits 0-15), the object's collision
// level when the id was made (bits 16-23) and the layer's index (bits 24-31).
using CollisionId = std::uint32_t;

// Bases of the kinds' ranges in the low 16 bits. A value equal to a base names
// no object: every table starts at slot 1.
constexpr std::uint32_t kStaticCircleBase = 535;
constexpr std::uint32_t kStaticLineSegmentBase = 3535;
constexpr std::uint32_t kReservedKind4Base = 6535;
constexpr std::uint32_t kReservedKind5Base = 7535;
constexpr std::uint32_t kTileMapBase = 8535;
constexpr std::uint32_t kDynamicObjectBase = 9535;

// Hands out a class's next serial id. A counter read back from a saved game
// can stand at the top of its range: it wraps as the stored 32 bits would.
inline std::int32_t TakeSerialId(std::int32_t& counter)
{
    const std::int32_t id = counter;
    counter = static_cast<std::int32_t>(static_cast<std::uint32_t>(counter) + 1u);
    return id;
}

// Type codes stored in MainCollisionObject::type.
constexpr std::int32_t kTypeUnset = -1;
constexpr std::int32_t kTypeDynamicObject = 0;
constexpr std::int32_t kTypeStaticCircle = 2;
constexpr std::int32_t kTypeStaticLineSegment = 3;
constexpr std::int32_t kTypeReservedKind4 = 4;
constexpr std::int32_t kTypeReservedKind5 = 5;
constexpr std::int32_t kTypeTileMap = 6;

// The last table slot an id names of a kind: a kind's range ends where the
// next one's begins, the dynamic objects' at the top of the low 16 bits.
// A later slot's id would name another kind's object, or none. 0 for codes
// without a table.
constexpr std::int32_t LastCollisionIdSlot(std::int32_t type)
{
    switch (type)
    {
    case kTypeStaticCircle: return static_cast<std::int32_t>(kStaticLineSegmentBase - kStaticCircleBase) - 1;
    case kTypeStaticLineSegment: return static_cast<std::int32_t>(kReservedKind4Base - kStaticLineSegmentBase) - 1;
    case kTypeTileMap: return static_cast<std::int32_t>(kDynamicObjectBase - kTileMapBase) - 1;
    case kTypeDynamicObject: return static_cast<std::int32_t>(0xFFFFu - kDynamicObjectBase);
    default: return 0;
    }
}

// The low part is not masked: an index beyond a kind's range spills into the
// next range or into the Z byte, exactly as the stored ids always did.
CollisionId EncodeCollisionId(std::uint32_t value, std::uint8_t layer, std::uint8_t z);

// The three parts of an id, by name: a caller cannot mix up layer and Z.
struct DecodedCollisionId
{
    std::uint32_t value = 0; // slot plus the base of the kind (bits 0-15)
    std::uint8_t z = 0;      // bits 16-23
    std::uint8_t layer = 0;  // bits 24-31
};
DecodedCollisionId DecodeCollisionId(CollisionId id);

// What the low 16 bits of an id name: the kind's type code and the table slot.
struct CollisionIdTarget
{
    std::int32_t type = kTypeUnset;
    std::uint32_t slot = 0;
    std::uint8_t layer = 0;
    std::uint8_t z = 0;
};

// Fills target and returns true when the id names a slot of a kind that has a
// table (static circle, static segment, tile map, dynamic object); false for
// values below 535, the reserved kinds and base values.
bool ResolveCollisionId(CollisionId id, CollisionIdTarget& target);

// The base of a kind by its type code; 0 for codes without a table.
std::uint32_t CollisionIdBase(std::int32_t type);

} // namespace Collision2D
