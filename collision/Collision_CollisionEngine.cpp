/*
 * Holds the collision layers and carries out each operation on one object by unpacking its
 * collision id into layer, type and slot. Resolve does the unpacking and the layer check; the
 * typed lookups built on it give null for a miss, and the setters then do nothing. A layer's index
 * in the vector is the layer byte of its ids, so layers are appended or cleared together here and
 * not removed singly. Save and Load carry the layers in that same order.
 */
#include "Collision_CollisionEngine.h"

#include "Collision_CollisionLayer.h"
#include "Collision_DynamicObject.h"
#include "Collision_StaticShapes.h"
#include "Collision_Stream.h"
#include "Collision_TileMap.h"

namespace Collision2D
{

namespace
{
// Filled by Resolve. The layer is set last, so both members mean something only after Resolve has
// returned true.
struct Found
{
    CollisionLayer* layer = nullptr;
    CollisionIdTarget target;
};

} // namespace

CollisionEngine::CollisionEngine() = default;

CollisionEngine::~CollisionEngine()
{
    // More than the vector's own cleanup: Clear also restarts the class-wide id counters, which
    // other engines alive at the time share.
    Clear();
}

std::optional<std::uint8_t> CollisionEngine::AddLayer()
{
    // The index has to fit the returned byte. With 256 layers the last index is 255; one more
    // would wrap to 0 and name the first layer.
    if (layers.size() >= kMaximumLayers)
        return std::nullopt;
    layers.push_back(std::make_unique<CollisionLayer>());
    return static_cast<std::uint8_t>(layers.size() - 1);
}

void CollisionEngine::Clear()
{
    // The objects go before the counters restart, so none of this engine's old objects lives on
    // beside freshly numbered ones. Pointers handed out by the lookups dangle from here on.
    layers.clear();
    CollisionLayer::ResetLayerCounter();
    StaticCollisionCircle::ResetIdCounter();
    StaticCollisionLineSegment::ResetIdCounter();
    TileMap::ResetIdCounter();
}

CollisionLayer* CollisionEngine::GetLayer(std::size_t number) const
{
    // The engine keeps ownership. The pointer survives later AddLayer calls, since a growing
    // vector moves only the unique_ptrs, but not Clear.
    return number < layers.size() ? layers[number].get() : nullptr;
}

bool CollisionEngine::Save(Core::File& file) const
{
    // The count goes first because Load needs it to know how many layers follow. A failed write
    // doesn't stop the loop; it only makes the result false.
    bool ok = WriteValue(file, static_cast<std::int32_t>(layers.size()));
    for (const std::unique_ptr<CollisionLayer>& layer : layers)
        ok = layer->Save(file) && ok;
    return ok;
}

bool CollisionEngine::Load(Core::File& file)
{
    std::int32_t count = 0;
    if (!ReadValue(file, count))
        return false;
    // No engine holds more: a larger count is a damaged file.
    if (count > static_cast<std::int32_t>(kMaximumLayers))
    {
        file.SetReadError();
        return false;
    }
    // Layers are appended only once all of them have been read.
    std::vector<std::unique_ptr<CollisionLayer>> loaded;
    for (std::int32_t i = 0; i < count; ++i)
    {
        // A layer that fails to load is dropped together with those read before it, and the
        // engine's own vector stays as it was.
        auto layer = std::make_unique<CollisionLayer>(CollisionLayer::ForLoading{});
        if (!layer->Load(file))
            return false;
        loaded.push_back(std::move(layer));
    }
    // Loaded layers go behind those already present, so the layer bytes of saved ids match only if
    // the engine was empty before.
    for (std::unique_ptr<CollisionLayer>& layer : loaded)
        layers.push_back(std::move(layer));
    return true;
}

void CollisionEngine::Update(float dt)
{
    for (const std::unique_ptr<CollisionLayer>& layer : layers)
        layer->Update(dt);
}

void CollisionEngine::SetGrid(std::uint32_t layer, const Math::Point2D& origin, std::int32_t width,
                              std::int32_t height, std::int32_t cellSize)
{
    if (layer >= layers.size())
        return;
    // The lower limit also catches zero and negative sizes, which would break the divisions below.
    const std::int32_t cell = cellSize < 50 ? 50 : cellSize;
    // The extra row takes the remainder and the far edge: height 600 with cell 50 gives 12 + 1 =
    // 13 rows, and a point at exactly 600 falls into row 12.
    const std::int32_t rows = height / cell + 1;
    const std::int32_t columns = width / cell + 1;
    layers[layer]->SetGrid(origin, width, height, rows, columns, cell);
}

void CollisionEngine::ClearStaticCollisions(std::uint32_t layer)
{
    if (layer >= layers.size())
        return;
    layers[layer]->ClearStaticCircles();
    layers[layer]->ClearStaticLineSegments();
}

CollisionId CollisionEngine::AddCollision(MainCollisionObject* object, std::uint8_t layer,
                                          const Math::Point2D& position)
{
    // 0 is the id of nothing. On this path the object hasn't been taken over, so the caller still
    // owns it.
    if (layer >= layers.size())
        return 0;
    return layers[layer]->AddCollision(object, position);
}

namespace
{
// The layer an id names, and what its low part names; false when the layer
// byte is beyond the engine's layers or the low part names no table slot.
bool Resolve(const std::vector<std::unique_ptr<CollisionLayer>>& layers, CollisionId id, Found& found)
{
    if (!ResolveCollisionId(id, found.target))
        return false;
    if (found.target.layer >= layers.size())
        return false;
    // Whether the slot is filled in this layer isn't checked here; that is left to the layer's own
    // methods.
    found.layer = layers[found.target.layer].get();
    return true;
}

std::int32_t SlotOf(const Found& found)
{
    return static_cast<std::int32_t>(found.target.slot);
}
} // namespace

CollisionId CollisionEngine::CloneCollision(CollisionId id, const Math::Point2D& position,
                                            Marrowgate::GameObject* newOwner)
{
    Found found;
    if (!Resolve(layers, id, found))
        return 0;
    // The layer is already found, so only the low 16 bits go on: 0x02050011 is passed as 0x0011,
    // without its Z byte. The clone is made in the same layer as its source.
    return found.layer->Clone(id & 0xFFFFu, position, newOwner);
}

void CollisionEngine::RemoveCollision(CollisionId id)
{
    Found found;
    if (!Resolve(layers, id, found))
        return;
    // Each type has its own table, so a slot number means something only together with the type.
    switch (found.target.type)
    {
    case kTypeStaticCircle: found.layer->RemoveStaticCircle(SlotOf(found)); break;
    case kTypeStaticLineSegment: found.layer->RemoveStaticLineSegment(SlotOf(found)); break;
    case kTypeTileMap: found.layer->RemoveTileMap(SlotOf(found)); break;
    case kTypeDynamicObject: found.layer->RemoveDynamicObject(SlotOf(found)); break;
    default: break;
    }
}

MainCollisionObject* CollisionEngine::GetCollisionObject(CollisionId id) const
{
    Found found;
    if (!Resolve(layers, id, found))
        return nullptr;
    switch (found.target.type)
    {
    case kTypeStaticCircle: return found.layer->GetStaticCircle(SlotOf(found));
    case kTypeStaticLineSegment: return found.layer->GetStaticLineSegment(SlotOf(found));
    case kTypeTileMap: return found.layer->GetTileMap(SlotOf(found));
    case kTypeDynamicObject: return found.layer->GetDynamicObject(SlotOf(found));
    default: return nullptr;
    }
}

DynamicObject* CollisionEngine::GetDynamicObject(CollisionId id) const
{
    Found found;
    // Without the type test, the id of a tile map in slot 3 would fetch the unrelated dynamic
    // object in slot 3.
    if (!Resolve(layers, id, found) || found.target.type != kTypeDynamicObject)
        return nullptr;
    return found.layer->GetDynamicObject(SlotOf(found));
}

namespace
{
TileMap* TileMapOf(const std::vector<std::unique_ptr<CollisionLayer>>& layers, CollisionId id)
{
    Found found;
    if (!Resolve(layers, id, found) || found.target.type != kTypeTileMap)
        return nullptr;
    return found.layer->GetTileMap(SlotOf(found));
}
} // namespace

CollisionResults* CollisionEngine::GetCollisionResults(CollisionId id) const
{
    DynamicObject* object = GetDynamicObject(id);
    // The address points into the object itself, so it must not be kept beyond the object's
    // removal.
    return object != nullptr ? &object->results : nullptr;
}

bool CollisionEngine::ObjectInCollision(CollisionId id) const
{
    const DynamicObject* object = GetDynamicObject(id);
    return object != nullptr && object->results.HasHits();
}

void CollisionEngine::SetObjectPosition(CollisionId id, const Math::Point2D& point)
{
    // Only dynamic objects and tile maps can be moved this way; ids of static circles and line
    // segments are ignored.
    if (DynamicObject* object = GetDynamicObject(id))
        object->SetPosition(point);
    else if (TileMap* map = TileMapOf(layers, id))
        map->SetPosition(point);
}

void CollisionEngine::SetObjectOldPosition(CollisionId id, const Math::Point2D& point)
{
    if (DynamicObject* object = GetDynamicObject(id))
        object->SetOldPosition(point);
}

void CollisionEngine::SetObjectOrientation(CollisionId id, float angle)
{
    if (DynamicObject* object = GetDynamicObject(id))
        object->SetOrientation(angle);
}

void CollisionEngine::SetObjectOldOrientation(CollisionId id, float angle)
{
    if (DynamicObject* object = GetDynamicObject(id))
        object->SetOldOrientation(angle);
}

void CollisionEngine::SetObjectOffset(CollisionId id, const Math::Vector2D& offset)
{
    if (DynamicObject* object = GetDynamicObject(id))
        object->SetOffset(offset);
    else if (TileMap* map = TileMapOf(layers, id))
        map->SetOffset(offset);
}

CollisionId CollisionEngine::SetObjectZCollision(CollisionId id, std::uint8_t z)
{
    MainCollisionObject* object = GetCollisionObject(id);
    if (object == nullptr)
        return 0;
    std::uint8_t stored = z;
    switch (object->type)
    {
    case kTypeDynamicObject:
    {
        DynamicObject* dynamic = static_cast<DynamicObject*>(object);
        dynamic->SetZCollision(static_cast<std::int8_t>(z));
        // Read back from the object, so that the id carries the value the object holds after the
        // call.
        stored = dynamic->z;
        break;
    }
    case kTypeStaticCircle: static_cast<StaticCollisionCircle*>(object)->SetZCollision(z); break;
    case kTypeStaticLineSegment: static_cast<StaticCollisionLineSegment*>(object)->SetZCollision(z); break;
    case kTypeTileMap: static_cast<TileMap*>(object)->SetZCollision(z); break;
    default: return 0;
    }
    // Only bits 16 to 23 are replaced: 0x02050011 with Z 7 becomes 0x02070011. Nothing here stores
    // the new id, so the caller has to keep it.
    return (id & 0xFF00FFFFu) | (static_cast<std::uint32_t>(stored) << 16);
}

void CollisionEngine::SetObjectBoundingRectangle(CollisionId id, const MarrowRect& rectangle)
{
    // For a dynamic object this leaves currentBoundingRectangle alone, while a tile map has its
    // current rectangle overwritten.
    if (DynamicObject* object = GetDynamicObject(id))
        object->boundingRectangle = rectangle;
    else if (TileMap* map = TileMapOf(layers, id))
        map->currentBoundingRectangle = rectangle;
}

bool CollisionEngine::GetObjectBoundingRectangle(CollisionId id, MarrowRect& rectangle) const
{
    if (const DynamicObject* object = GetDynamicObject(id))
    {
        rectangle = object->boundingRectangle;
        return true;
    }
    if (const TileMap* map = TileMapOf(layers, id))
    {
        map->GetBoundingRectangle(rectangle);
        return true;
    }
    return false;
}

bool CollisionEngine::GetCurrentObjectBoundingRectangle(CollisionId id, MarrowRect& rectangle) const
{
    if (const DynamicObject* object = GetDynamicObject(id))
    {
        rectangle = object->currentBoundingRectangle;
        return true;
    }
    if (const TileMap* map = TileMapOf(layers, id))
    {
        rectangle = map->currentBoundingRectangle;
        return true;
    }
    return false;
}

} // namespace Collision2D
