#pragma once

// The collision engine: the collision layers of the current level, stepped
// once a frame, and every operation on one object by its collision id.

#include "Collision_CollisionId.h"
#include "Collision_MarrowRect.h"
#include "Core_ScriptFaces.h"
#include "Math_Vector2D.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

struct lua_State;

namespace Core
{
class File;
}

namespace Marrowgate
{
class GameObject;
}

namespace Collision2D
{

class CollisionLayer;
class CollisionResults;
class DynamicObject;
class MainCollisionObject;

// The collision module's single entry point: the layers of the current level,
// stepped once per frame, and every per-object operation by collision id.
// An id whose layer byte names no layer, or whose slot is empty or beyond the
// layer's table, finds nothing.
class CollisionEngine
{
public:
    CollisionEngine();
    CollisionEngine(const CollisionEngine&) = delete;
    CollisionEngine& operator=(const CollisionEngine&) = delete;
    virtual ~CollisionEngine();

    virtual void* GetScript() { return nullptr; }
    virtual int PushToScript(lua_State* state);
    // Its userdata in scripts stop pointing at it when it is destroyed.
    const LuaBinding::FaceMark& GetFaceMark() const noexcept { return faceMark; }

    // A collision id names its layer in one byte, and saved games and peers
    // carry such ids: the engine holds at most this many layers.
    static constexpr std::size_t kMaximumLayers = 256;
    // The new layer's index; none, and no layer added, once the engine holds
    // kMaximumLayers.
    std::optional<std::uint8_t> AddLayer();
    void Clear();
    std::size_t GetLayerCount() const { return layers.size(); }
    CollisionLayer* GetLayer(std::size_t number) const;

    bool Save(Core::File& file) const;
    bool Load(Core::File& file);

    void Update(float dt);

    void SetGrid(std::uint32_t layer, const Math::Point2D& origin, std::int32_t width, std::int32_t height,
                 std::int32_t cellSize);
    void ClearStaticCollisions(std::uint32_t layer);

    // Takes ownership of the object when it returns a non-zero id.
    CollisionId AddCollision(MainCollisionObject* object, std::uint8_t layer, const Math::Point2D& position);
    CollisionId CloneCollision(CollisionId id, const Math::Point2D& position, Marrowgate::GameObject* owner);
    void RemoveCollision(CollisionId id);
    MainCollisionObject* GetCollisionObject(CollisionId id) const;
    DynamicObject* GetDynamicObject(CollisionId id) const;

    CollisionResults* GetCollisionResults(CollisionId id) const;
    bool ObjectInCollision(CollisionId id) const;

    void SetObjectPosition(CollisionId id, const Math::Point2D& point);
    void SetObjectOldPosition(CollisionId id, const Math::Point2D& point);
    void SetObjectOrientation(CollisionId id, float angle);
    void SetObjectOldOrientation(CollisionId id, float angle);
    void SetObjectOffset(CollisionId id, const Math::Vector2D& offset);
    // Returns the id rebuilt with the new Z byte, 0 when the id names nothing.
    CollisionId SetObjectZCollision(CollisionId id, std::uint8_t z);
    void SetObjectBoundingRectangle(CollisionId id, const MarrowRect& rectangle);
    // False (rectangle untouched) for ids that name no dynamic object or tile map.
    bool GetObjectBoundingRectangle(CollisionId id, MarrowRect& rectangle) const;
    bool GetCurrentObjectBoundingRectangle(CollisionId id, MarrowRect& rectangle) const;

    std::vector<std::unique_ptr<CollisionLayer>> layers;

private:
    LuaBinding::FaceMark faceMark;
};

} // namespace Collision2D
