/*
 * Packs a table slot, a collision level and a layer into one 32-bit id and takes it apart again.
 * ResolveCollisionId decodes an id, finds the kind from the range its low 16 bits fall in, and
 * subtracts that kind's base to get the slot.
 */
#include "Collision_CollisionId.h"

namespace Collision2D
{

// Slot 3 of the static circles in layer 1 at z 2 has the value 535 + 3 = 538, which gives the id
// 0x0102021A.
CollisionId EncodeCollisionId(std::uint32_t value, std::uint8_t layer, std::uint8_t z)
{
    return value | (static_cast<std::uint32_t>(layer) << 24) | (static_cast<std::uint32_t>(z) << 16);
}

DecodedCollisionId DecodeCollisionId(CollisionId id)
{
    DecodedCollisionId decoded;
    decoded.value = id & 0xFFFFu;
    decoded.z = static_cast<std::uint8_t>((id >> 16) & 0xFFu);
    decoded.layer = static_cast<std::uint8_t>((id >> 24) & 0xFFu);
    return decoded;
}

std::uint32_t CollisionIdBase(std::int32_t type)
{
    switch (type)
    {
    case kTypeDynamicObject: return kDynamicObjectBase;
    case kTypeStaticCircle: return kStaticCircleBase;
    case kTypeStaticLineSegment: return kStaticLineSegmentBase;
    case kTypeTileMap: return kTileMapBase;
    default: return 0;
    }
}

bool ResolveCollisionId(CollisionId id, CollisionIdTarget& target)
{
    const DecodedCollisionId decoded = DecodeCollisionId(id);
    const std::uint32_t value = decoded.value;
    // Layer and z are filled in even for an id that is then refused; type and slot are unset
    // first.
    target.layer = decoded.layer;
    target.z = decoded.z;
    target.type = kTypeUnset;
    target.slot = 0;

    std::int32_t type = kTypeUnset;
    if (value < kStaticCircleBase)
        return false;
    if (value < kStaticLineSegmentBase)
        type = kTypeStaticCircle;
    else if (value < kReservedKind4Base)
        type = kTypeStaticLineSegment;
    else if (value < kTileMapBase)
        return false; // reserved kinds 4 and 5: no table holds them
    else if (value < kDynamicObjectBase)
        type = kTypeTileMap;
    else
        type = kTypeDynamicObject;

    const std::uint32_t base = CollisionIdBase(type);
    if (value == base)
        return false;
    target.type = type;
    target.slot = value - base;
    return true;
}

} // namespace Collision2D
