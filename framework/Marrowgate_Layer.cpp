#include "Marrowgate_Layer.h"

#include "Collision_CollisionEngine.h"
#include "Collision_CollisionId.h"
#include "Collision_CollisionLayer.h"
#include "Collision_DynamicObject.h"
#include "Collision_StaticShapes.h"
#include "Core_ClassRegistrar.h"
#include "Core_File.h"
#include "Marrowgate_Circle.h"
#include "Marrowgate_Game.h"
#include "Marrowgate_GameObject.h"
#include "Marrowgate_Holding.h"
#include "Marrowgate_Line.h"
#include "Marrowgate_ShownObjects.h"
#include "Math_Circle2D.h"
#include "Math_LineSegment2D.h"
#include "Math_Matrix4x4.h"
#include "Marrowgate_GameServices.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <optional>

namespace Marrowgate
{
    namespace
    {
        Core::ClassRegistrar layerRegistrar("Marrowgate::Layer", &Layer::Create);

        Collision2D::CollisionEngine* CollisionEngineOfGame()
        {
            Game* game = Game::GetInstance();
            return game != nullptr ? game->GetCollisionEngine() : nullptr;
        }

        MarrowNet* NetworkOfGame()
        {
            Game* game = Game::GetInstance();
            return game != nullptr ? game->GetNetworkEngine() : nullptr;
        }

        template <class List>
        bool Contains(const List& list, const GameObject* object)
        {
            return std::any_of(list.begin(), list.end(), [object](const auto& entry) { return entry.Get() == object; });
        }
    }

    Layer::Layer(float z) : node(new Engine::TransformationGroup()), zOrder(z)
    {
        if (Collision2D::CollisionEngine* engine = CollisionEngineOfGame())
        {
            if (const std::optional<uint8_t> id = engine->AddLayer())
                collisionId = *id;
            else
            {
                pastLayerBound = true;
                std::fprintf(stderr, "Layer: the collision engine holds its most layers, %zu: a new layer is refused\n",
                             Collision2D::CollisionEngine::kMaximumLayers);
            }
        }
        UpdateTransform();
    }

    Layer::Layer() : node(new Engine::TransformationGroup())
    {
        UpdateTransform();
    }

    Core::Object* Layer::Create()
    {
        return new Layer();
    }

    Layer::~Layer()
    {
        ReleaseFromEngines();
        // An object that outlives the layer (another holder keeps it) must
        // not point back at it.
        ForEachHeldObject([this](GameObject* object) {
            if (object->GetLayer() == this)
                object->SetLayer(nullptr);
        });
    }

    void Layer::PushToScript(lua_State* state)
    {
        PushObjectToScript(state, this, "Layer");
    }

    void Layer::SetZOrder(float value)
    {
        zOrder = value;
        UpdateTransform();
    }

    void Layer::SetScale(float x, float y)
    {
        scaleX = x;
        scaleY = y;
        UpdateTransform();
    }

    void Layer::SetRotation(float degrees)
    {
        rotation = degrees;
        UpdateTransform();
    }

    void Layer::UpdateTransform()
    {
        node->SetTransformation(Math::Matrix4x4::MakeTranslation(0.0f, 0.0f, zOrder) *
                                Math::Matrix4x4::MakeRotationZ(rotation) *
                                Math::Matrix4x4::MakeScale(scaleX, scaleY, 1.0f));
    }

    // ---------------------------------------------------------------- objects

    bool Layer::AddGameObject(GameObject* object, bool networked, NetObjectID* owner)
    {
        if (object == nullptr || object->GetLayer() != nullptr || object->IsDestroyed() || pastLayerBound ||
            Holding::Reaches(object, this))
            return false;
        // Only a collision object the game object owns: an id held past a
        // level switch may name another object's.
        const bool ownsCollision =
            object->GetCollisionObject() != nullptr || object->GetTileMapCollisionObject() != nullptr;
        Collision2D::CollisionEngine* engine = CollisionEngineOfGame();
        if (engine != nullptr && ownsCollision)
        {
            const uint32_t id = object->GetCollisionId();
            engine->SetObjectPosition(id, object->GetPosition());
            engine->SetObjectOrientation(id, object->GetRotationAngle());
            const Collision2D::DecodedCollisionId decoded = Collision2D::DecodeCollisionId(id);
            if (decoded.value > Collision2D::kDynamicObjectBase && decoded.layer == collisionId)
            {
                if (Collision2D::DynamicObject* dynamic = engine->GetDynamicObject(id))
                    dynamic->ResetMotion();
            }
        }
        if (networked)
        {
            if (!Services::SendCreateObject(NetworkOfGame(), object, index, owner))
                return false;
        }
        QueueAddition(object);
        return true;
    }

    void Layer::QueueAddition(GameObject* object)
    {
        if (object == nullptr)
            return;
        object->SetLayer(this);
        pendingAdditions.emplace_back(object);
        objectsByName[object->GetName()].emplace_back(object);
    }

    bool Layer::RemoveGameObject(GameObject* object)
    {
        if (object == nullptr || object->GetLayer() != this || object->IsDestroyed())
            return false;
        // A second request for the same object would end and release it twice.
        if (Contains(pendingRemovals, object))
            return false;
        // An object the running network game holds is the server's to
        // remove, which announces it first; a client keeps its copy. An
        // identity left from an ended session binds nothing.
        MarrowNet* network = NetworkOfGame();
        if (Services::HoldsNetworkObject(network, object) &&
            (!Services::IsServer(network) || !Services::SendRemoveObject(network, object)))
            return false;
        QueueRemoval(object);
        return true;
    }

    void Layer::QueueRemoval(GameObject* object)
    {
        if (object == nullptr)
            return;
        pendingRemovals.emplace_back(object);
        auto entry = objectsByName.find(object->GetName());
        if (entry != objectsByName.end())
            entry->second.remove_if([object](const ObjectPointer& listed) { return listed.Get() == object; });
    }

    void Layer::RenameGameObject(GameObject* object, const Core::String& oldName, const Core::String& newName)
    {
        // The entry moves to the new name; an object the index no longer
        // files (one queued for removal, whose OnEnd renames it) gets none.
        auto entry = objectsByName.find(oldName);
        if (object == nullptr || entry == objectsByName.end())
            return;
        NamedObjects& list = entry->second;
        const auto listed = std::find_if(list.begin(), list.end(),
                                         [object](const ObjectPointer& each) { return each.Get() == object; });
        if (listed == list.end())
            return;
        list.erase(listed);
        objectsByName[newName].emplace_back(object);
    }

    GameObject* Layer::AddNetworkGameObject(const Core::String& networkName, NetObjectID* owner)
    {
        MarrowNet* network = NetworkOfGame();
        if (!Services::IsNetworkGame(network) || !Services::IsServer(network))
            return nullptr;
        GameObject* prototype = Services::FindNetworkPrototype(network, networkName);
        if (prototype == nullptr)
            return nullptr;
        Core::SmartPtr<GameObject> clone = prototype->Clone();
        clone->SetNetworkName(prototype->GetNetworkName());
        if (!AddGameObject(clone.Get(), true, owner))
            return nullptr;
        return clone.Get();
    }

    void Layer::ListGameObjects(ObjectList& list) const
    {
        list.clear();
        for (const auto& [id, object] : objectsById)
            list.push_back(object.Get());
    }

    void Layer::ListGameObjectsByName(const Core::String& objectName, ObjectList& list) const
    {
        list.clear();
        auto entry = objectsByName.find(objectName);
        if (entry == objectsByName.end())
            return;
        for (const ObjectPointer& object : entry->second)
            list.push_back(object.Get());
    }

    GameObject* Layer::FindGameObjectByName(const Core::String& objectName, bool (*accept)(GameObject*)) const
    {
        auto entry = objectsByName.find(objectName);
        if (entry == objectsByName.end())
            return nullptr;
        for (const ObjectPointer& object : entry->second)
        {
            if (object && accept(object.Get()))
                return object.Get();
        }
        return nullptr;
    }

    void Layer::ListPendingAdditions(ObjectList& list) const
    {
        list.clear();
        for (const ObjectPointer& object : pendingAdditions)
            list.push_back(object.Get());
    }

    void Layer::ListPendingRemovals(ObjectList& list) const
    {
        list.clear();
        for (const ObjectPointer& object : pendingRemovals)
            list.push_back(object.Get());
    }

    GameObject* Layer::FindGameObjectById(uint32_t id) const
    {
        auto entry = objectsById.find(id);
        return entry != objectsById.end() ? entry->second.Get() : nullptr;
    }

    bool Layer::Holds(const GameObject* object) const
    {
        if (object == nullptr)
            return false;
        if (FindGameObjectById(object->GetID()) == object)
            return true;
        return std::any_of(pendingAdditions.begin(), pendingAdditions.end(),
                           [object](const ObjectPointer& queued) { return queued.Get() == object; });
    }

    // ------------------------------------------------------------ frame passes

    void Layer::Update(float dt)
    {
        // The counts are re-read after every entry: objects queued by an
        // OnStart (or an OnEnd) are committed in the same pass.
        for (std::size_t i = 0; i < pendingAdditions.size(); ++i)
        {
            ObjectPointer object = pendingAdditions[i];
            node->AddChild(object->GetNode());
            objectsById[object->GetID()] = object;
            object->OnStart();
        }
        pendingAdditions.clear();

        for (std::size_t i = 0; i < pendingRemovals.size(); ++i)
        {
            ObjectPointer object = pendingRemovals[i];
            node->RemoveChild(object->GetNode());
            auto entry = objectsById.find(object->GetID());
            if (entry != objectsById.end() && entry->second.Get() == object.Get())
                objectsById.erase(entry);
            object->OnEnd();
            object->Release();
        }
        pendingRemovals.clear();

        if (collisionDataVisible)
            ShowStaticShapes();

        OnUpdate(dt);

        // An object's update may add or remove objects; both only queue, so
        // the map does not change under this walk.
        for (auto& [id, object] : objectsById)
            object->UpdateFrame(dt);
    }

    void Layer::PostUpdate(float dt)
    {
        for (auto& [id, object] : objectsById)
        {
            if (!object->IsRemote())
                object->PostUpdate(dt);
        }
    }

    void Layer::PrePhysicsUpdate(float dt)
    {
        for (auto& [id, object] : objectsById)
        {
            if (!object->IsRemote())
                object->PrePhysicsUpdate(dt);
        }
    }

    void Layer::SyncNodes()
    {
        for (auto& [id, object] : objectsById)
            object->UpdateTransform();
    }

    void Layer::EndObjects()
    {
        for (auto& [id, object] : objectsById)
            object->OnEnd();
    }

    void Layer::ReleaseFromEngines()
    {
        if (released)
            return;
        for (auto& [id, object] : objectsById)
            object->Release();
        if (Collision2D::CollisionEngine* engine = OwnCollisionEngine())
            engine->ClearStaticCollisions(collisionId);
        released = true;
    }

    // --------------------------------------------------------------- collision

    Collision2D::CollisionEngine* Layer::OwnCollisionEngine() const
    {
        Collision2D::CollisionEngine* engine = CollisionEngineOfGame();
        return engine != nullptr && !pastLayerBound && collisionId < engine->GetLayerCount() ? engine : nullptr;
    }

    void Layer::SetCollisionProperties(const Math::Point2D& origin, int32_t width, int32_t height, int32_t cellSize)
    {
        if (Collision2D::CollisionEngine* engine = OwnCollisionEngine())
            engine->SetGrid(collisionId, origin, width, height, cellSize);
        gridOrigin = origin;
        gridWidth = width;
        gridHeight = height;
        gridCellSize = cellSize;
    }

    uint32_t Layer::AddStaticLineSegment(const Math::Point2D& a, const Math::Point2D& b, uint8_t z, uint32_t userId)
    {
        Collision2D::CollisionEngine* engine = OwnCollisionEngine();
        if (engine == nullptr)
            return 0;
        auto segment = std::make_unique<Collision2D::StaticCollisionLineSegment>();
        segment->SetLineSegment(new Math::LineSegment2D(a, b));
        segment->SetZCollision(z);
        segment->SetUserId(static_cast<int32_t>(userId));
        // The engine owns the shape only when it stored it.
        const uint32_t id = engine->AddCollision(segment.get(), collisionId, Math::Point2D(0.0f, 0.0f));
        if (id != 0)
            segment.release();
        return id;
    }

    uint32_t Layer::AddStaticCircle(const Math::Point2D& centre, float radius, uint8_t z, uint32_t userId)
    {
        Collision2D::CollisionEngine* engine = OwnCollisionEngine();
        if (engine == nullptr)
            return 0;
        auto circle = std::make_unique<Collision2D::StaticCollisionCircle>();
        circle->SetCircle(new Math::Circle2D(centre, radius));
        circle->SetZCollision(z);
        circle->SetUserId(static_cast<int32_t>(userId));
        const uint32_t id = engine->AddCollision(circle.get(), collisionId, Math::Point2D(0.0f, 0.0f));
        if (id != 0)
            circle.release();
        return id;
    }

    // ------------------------------------------------------ collision display

    void Layer::SetVisibleCollisionData(bool on)
    {
        collisionDataVisible = on;
        if (on)
            ShowStaticShapes();
        else
            HideStaticShapes();
    }

    void Layer::ShowStaticShapes()
    {
        Collision2D::CollisionEngine* engine = OwnCollisionEngine();
        if (engine == nullptr)
            return;
        Collision2D::CollisionLayer* shapes = engine->GetLayer(collisionId);
        if (shapes == nullptr)
            return;
        // Static tables start at slot 1. A copy still in the layer is kept;
        // a slot emptied since loses its copy.
        const std::size_t circleSlots = static_cast<std::size_t>(std::max(shapes->GetStaticCirclesNumber() - 1, 0));
        staticCircleObjects.resize(std::max(staticCircleObjects.size(), circleSlots));
        for (std::size_t i = 0; i < staticCircleObjects.size(); ++i)
        {
            const Collision2D::StaticCollisionCircle* source =
                i < circleSlots ? shapes->GetStaticCircle(static_cast<int32_t>(i + 1)) : nullptr;
            if (source == nullptr || source->GetCircle() == nullptr)
            {
                ShownObjects::TakeOut(staticCircleObjects[i].Get(), this);
                staticCircleObjects[i] = nullptr;
                continue;
            }
            const Math::Circle2D& circle = *source->GetCircle();
            ShownObjects::KeepInLayer(staticCircleObjects[i], this, [this, &circle] {
                auto* shown = new Circle(circle.radius);
                shown->SetPosition(circle.center);
                ShowAsCollisionData(*shown);
                return shown;
            });
        }
        const std::size_t lineSlots = static_cast<std::size_t>(std::max(shapes->GetStaticLineSegmentsNumber() - 1, 0));
        staticLineObjects.resize(std::max(staticLineObjects.size(), lineSlots));
        for (std::size_t i = 0; i < staticLineObjects.size(); ++i)
        {
            const Collision2D::StaticCollisionLineSegment* source =
                i < lineSlots ? shapes->GetStaticLineSegment(static_cast<int32_t>(i + 1)) : nullptr;
            if (source == nullptr || source->GetLineSegment() == nullptr)
            {
                ShownObjects::TakeOut(staticLineObjects[i].Get(), this);
                staticLineObjects[i] = nullptr;
                continue;
            }
            const Math::LineSegment2D& segment = *source->GetLineSegment();
            ShownObjects::KeepInLayer(staticLineObjects[i], this, [this, &segment] {
                auto* shown = new Line(segment.pointA, segment.pointB);
                ShowAsCollisionData(*shown);
                return shown;
            });
        }
    }

    void Layer::ShowAsCollisionData(GameObject& shown) const
    {
        shown.SetVisible(true);
        shown.SetModulationColor(collisionDataColor);
        shown.SetTransient(true);
    }

    void Layer::HideStaticShapes()
    {
        for (const Core::SmartPtr<Circle>& shown : staticCircleObjects)
            ShownObjects::TakeOut(shown.Get(), this);
        for (const Core::SmartPtr<Line>& shown : staticLineObjects)
            ShownObjects::TakeOut(shown.Get(), this);
        staticCircleObjects.clear();
        staticLineObjects.clear();
    }

    std::size_t Layer::GetStaticLineObjectsCount() const
    {
        const auto inLayer = [this](const Core::SmartPtr<Line>& shown) {
            return ShownObjects::IsInLayer(shown.Get(), this);
        };
        return static_cast<std::size_t>(std::count_if(staticLineObjects.begin(), staticLineObjects.end(), inLayer));
    }

    std::size_t Layer::GetStaticCircleObjectsCount() const
    {
        const auto inLayer = [this](const Core::SmartPtr<Circle>& shown) {
            return ShownObjects::IsInLayer(shown.Get(), this);
        };
        return static_cast<std::size_t>(
            std::count_if(staticCircleObjects.begin(), staticCircleObjects.end(), inLayer));
    }

    void Layer::SetCollisionDataColor(const Math::Color& colour)
    {
        collisionDataColor = colour;
        for (const Core::SmartPtr<Circle>& shown : staticCircleObjects)
        {
            if (shown)
                shown->SetModulationColor(colour);
        }
        for (const Core::SmartPtr<Line>& shown : staticLineObjects)
        {
            if (shown)
                shown->SetModulationColor(colour);
        }
    }

    void Layer::SetLayerPartitionColor(const Math::Color& colour)
    {
        layerPartitionColor = colour;
        for (GameObject* object : partitionObjects)
            object->SetModulationColor(colour);
    }
}
