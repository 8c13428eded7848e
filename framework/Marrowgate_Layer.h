#pragma once

// One layer of a level: its game objects by id and by name, one group in the
// scene graph under which every object's node hangs, and one collision layer
// of the collision engine in which its objects and static geometry collide.
// Additions and removals are queued and committed at the start of the layer's
// next update, so objects can come and go at any time during a frame.

#include "Core_Object.h"
#include "Core_PooledVector.h"
#include "Core_RecordFields.h"
#include "Core_SmartPtr.h"
#include "Core_String.h"
#include "Engine_TransformationGroup.h"
#include "Math_Color.h"
#include "Math_Vector2D.h"

#include <cstdint>
#include <list>
#include <map>
#include <vector>

namespace Collision2D
{
    class CollisionEngine;
}

namespace Marrowgate
{
    class GameObject;
    class Circle;
    class Line;
    class NetObjectID;

    class Layer : public Core::Object
    {
        friend struct Core::RecordFields;

    public:
        using ObjectList = std::vector<GameObject*>;

        // A layer with its own new collision layer. Once the game's
        // collision engine holds its most layers (256), a new layer gets
        // none and is past the bound: no level and no object takes it, and
        // it takes no static shape.
        explicit Layer(float zOrder);
        // The registry's creator: no collision layer; Load fills the rest.
        Layer();
        Layer(const Layer&) = delete;
        Layer& operator=(const Layer&) = delete;
        static Core::Object* Create();

        // Core::Object operations.
        void PushToScript(lua_State* state) override;   // script word "Layer"
        ~Layer() override;
        void Save(Core::File& file) override;
        void Load(Core::File& file) override;
        const char* GetClassName() const override { return "Marrowgate::Layer"; }
        int GetSize() const override { return static_cast<int>(sizeof(Layer)); }

        // Layer operations.
        virtual void OnUpdate(float dt) { (void)dt; }
        // Releases every object and the static geometry, once.
        virtual void ReleaseFromEngines();
        // Whether a layer read from a file holds together: not released;
        // every committed object filed under its own id; every object it
        // holds alive, linked to this layer and held once as committed or
        // queued for addition; queued removals naming only those objects;
        // the name index filing each of them that is not leaving once,
        // under its own name, and nothing else.
        bool Validate() const;

        void SetName(const Core::String& value) { name = value; }
        const Core::String& GetName() const { return name; }
        float GetZOrder() const { return zOrder; }
        void SetZOrder(float value);
        void SetScale(float x, float y);
        float GetScaleX() const { return scaleX; }
        float GetScaleY() const { return scaleY; }
        void SetRotation(float degrees);
        float GetRotation() const { return rotation; }
        void SetIndex(uint32_t value) { index = value; }
        uint32_t GetIndex() const { return index; }
        uint8_t GetCollisionId() const { return collisionId; }
        bool IsPastLayerBound() const { return pastLayerBound; }
        bool IsReleased() const { return released; }
        std::size_t GetGameObjectsCount() const { return objectsById.size(); }
        const Core::SmartPtr<Engine::TransformationGroup>& GetNode() const { return node; }
        // Translation(0, 0, z) x RotationZ(rotation) x Scale(sx, sy, 1).
        void UpdateTransform();

        // Objects. Add and Remove return whether the request was queued; an
        // object that holds the layer is not added (Marrowgate_Holding.h).
        bool AddGameObject(GameObject* object, bool networked = false, NetObjectID* owner = nullptr);
        void QueueAddition(GameObject* object);
        bool RemoveGameObject(GameObject* object);
        void QueueRemoval(GameObject* object);
        void RenameGameObject(GameObject* object, const Core::String& oldName, const Core::String& newName);
        GameObject* AddNetworkGameObject(const Core::String& networkName, NetObjectID* owner);
        // Committed objects in ascending id (pending additions excluded).
        void ListGameObjects(ObjectList& list) const;
        // Objects under that name, pending additions included.
        void ListGameObjectsByName(const Core::String& objectName, ObjectList& list) const;
        // The first of them that accept takes, or null; builds no list.
        GameObject* FindGameObjectByName(const Core::String& objectName, bool (*accept)(GameObject*)) const;
        // Objects queued for addition, in queue order.
        void ListPendingAdditions(ObjectList& list) const;
        // Objects queued for removal, in queue order.
        void ListPendingRemovals(ObjectList& list) const;
        // The committed object of that id, or null.
        GameObject* FindGameObjectById(uint32_t id) const;
        // Whether the object is committed to the layer or queued for
        // addition (queued for removal too: it leaves at the next update).
        bool Holds(const GameObject* object) const;
        std::size_t GetPendingAdditionsCount() const { return pendingAdditions.size(); }
        std::size_t GetPendingRemovalsCount() const { return pendingRemovals.size(); }
        // Whether the name index knows the name (also with an empty list).
        bool HasNameEntry(const Core::String& objectName) const { return objectsByName.count(objectName) != 0; }
        // Every object the layer holds, once per list it is in.
        template <class Function>
        void ForEachHeldObject(Function function) const;

        // Per-frame passes, each over the committed objects in ascending id.
        void Update(float dt);
        void PostUpdate(float dt);
        void PrePhysicsUpdate(float dt);
        void SyncNodes();
        void EndObjects();

        // Collision.
        void SetCollisionProperties(const Math::Point2D& origin, int32_t width, int32_t height, int32_t cellSize);
        uint32_t AddStaticLineSegment(const Math::Point2D& a, const Math::Point2D& b, uint8_t z, uint32_t userId);
        uint32_t AddStaticCircle(const Math::Point2D& centre, float radius, uint8_t z, uint32_t userId);
        // Reads a static collision file (see Marrowgate_StaticCollision.cpp).
        // False when the file is missing or not wholly readable; the shapes
        // read before the first bad value are kept.
        bool ReadInformation_StaticCollision(const Core::String& path);

        // Collision-data display: visible copies of the static shapes. While
        // it is on, a copy that leaves the layer (destroyed, its life time
        // run out, removed) is made again at the layer's next update, as is
        // a copy for a shape added since; the copies are left out of saved
        // games and made again after a load.
        void SetVisibleCollisionData(bool on);
        bool GetVisibleCollisionData() const { return collisionDataVisible; }
        void SetCollisionDataColor(const Math::Color& colour);
        const Math::Color& GetCollisionDataColor() const { return collisionDataColor; }
        void SetLayerPartitionColor(const Math::Color& colour);
        // The copies shown, in the layer.
        std::size_t GetStaticLineObjectsCount() const;
        std::size_t GetStaticCircleObjectsCount() const;

    private:
        using ObjectPointer = Core::SmartPtr<GameObject>;
        // Pooled like the indices below: in play the queues reach a new
        // length now and then.
        using ObjectQueue = Core::PooledVector<ObjectPointer>;

        // The game's collision engine, when it holds this layer's collision layer.
        Collision2D::CollisionEngine* OwnCollisionEngine() const;
        // Makes a copy for every static shape that has none in the layer.
        void ShowStaticShapes();
        void ShowAsCollisionData(GameObject& shown) const;
        void HideStaticShapes();
        bool ReadObjectList(Core::File& file, ObjectQueue& list);

        Core::SmartPtr<Engine::TransformationGroup> node;
        ObjectQueue pendingAdditions;
        ObjectQueue pendingRemovals;
        // Pooled, so that objects spawned in play cost the system heap nothing.
        template <class Key, class Value>
        using PooledMap = std::map<Key, Value, std::less<Key>, Core::PoolAllocator<std::pair<const Key, Value>>>;
        using NamedObjects = std::list<ObjectPointer, Core::PoolAllocator<ObjectPointer>>;
        PooledMap<uint32_t, ObjectPointer> objectsById;
        PooledMap<Core::String, NamedObjects> objectsByName;
        Core::String name;
        float zOrder = 0.0f;
        float scaleX = 1.0f;
        float scaleY = 1.0f;
        float rotation = 0.0f;
        uint32_t index = 0;
        bool released = false;
        uint8_t collisionId = 0;
        bool pastLayerBound = false;
        // The copy of each static slot (slot 1 first), null where none is
        // shown; counted, since the layer may free a copy at any update.
        std::vector<Core::SmartPtr<Line>> staticLineObjects;
        std::vector<Core::SmartPtr<Circle>> staticCircleObjects;
        std::vector<GameObject*> partitionObjects;
        bool collisionDataVisible = false;
        bool layerPartitionVisible = false;
        Math::Color collisionDataColor{0.0f, 0.0f, 0.0f, 1.0f};
        Math::Color layerPartitionColor{0.0f, 0.0f, 0.0f, 1.0f};
        Math::Vector2D gridOrigin;
        int32_t gridWidth = 1;
        int32_t gridHeight = 1;
        int32_t gridCellSize = 1;
    };

    template <class Function>
    void Layer::ForEachHeldObject(Function function) const
    {
        for (const ObjectPointer& object : pendingAdditions)
            function(object.Get());
        for (const ObjectPointer& object : pendingRemovals)
            function(object.Get());
        for (const auto& [id, object] : objectsById)
            function(object.Get());
        for (const auto& [objectName, list] : objectsByName)
        {
            for (const ObjectPointer& object : list)
                function(object.Get());
        }
    }
}
