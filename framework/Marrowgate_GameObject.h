#pragma once

// The base of everything a layer holds: a 2D transform (position, centre,
// rotation, scale, z order), colour and opacity, a name and an id, the scene
// node that draws it, the ids of its collision object and rigid body, a life
// time, the objects mounted on it, the objects it owns, its network identity
// and an optional script.
//
// Objects are never deleted directly: Destroy marks the object and asks its
// layer to remove it at the layer's next update; the layer then runs OnEnd and
// Release, and the last smart pointer deletes it.

#include "Core_Object.h"
#include "Core_ProcessValue.h"
#include "Core_RecordFields.h"
#include "Core_SmartPtr.h"
#include "Core_String.h"
#include "Marrowgate_ManagedShape.h"
#include "Engine_TransformationGroup.h"
#include "Marrowgate_CollisionQuery.h"
#include "Math_Color.h"
#include "Math_Vector2D.h"

#include <cstdint>
#include <vector>

class LuaScript;
struct lua_State;

namespace Collision2D
{
class DynamicObject;
class TileMap;
}

namespace Physics2D
{
class RigidBody;
class MassProperties;
class Force;
}

namespace Marrowgate
{
    class Layer;
    class NetObjectID;
    class MarrowComponentManager;

    class GameObject : public Core::Object
    {
        friend struct Core::RecordFields;

    public:
        GameObject();
        // The copy behind Clone: a new id and node, the source's collision
        // object and rigid body cloned for this object (see the .cpp).
        GameObject(const GameObject& other);
        GameObject& operator=(const GameObject&) = delete;

        // The registry's creator.
        static Core::Object* Create();

        // Core::Object operations.
        LuaScript* GetScript() const override;
        void PushToScript(lua_State* state) override;   // script word "GameObject"
        ~GameObject() override;
        GameObject* Clone() const override;
        void Save(Core::File& file) override;
        void Load(Core::File& file) override;
        const char* GetClassName() const override;
        int GetSize() const override;

        // Game-object operations, in table order.
        virtual void Destroy();
        virtual void ReservedHook1() {}
        virtual void NetworkSave(Core::File& stream);
        virtual void NetworkLoad(Core::File& stream);
        virtual bool ReservedQuery() { return true; }
        virtual void NetworkSyncSend(Core::File& stream);
        virtual void NetworkSyncReceive(Core::File& stream);
        virtual void OnStart();
        virtual void OnEnd();
        virtual void UpdateFrame(float dt);
        virtual void Update(float dt);
        virtual bool CreateNetworkComponent();
        virtual void Release();
        virtual void PostUpdate(float dt) { (void)dt; }
        virtual void PrePhysicsUpdate(float dt) { (void)dt; }
        virtual void ReservedFrameHook(float dt) { (void)dt; }
        virtual void UpdateRenderState(float dt) { (void)dt; }
        virtual void ReservedHook2() {}

        // Name and id.
        void SetName(const Core::String& newName);
        const Core::String& GetName() const { return name; }
        uint32_t GetID() const { return id; }
        bool IsDestroyed() const { return destroyed != 0; }
        bool IsDestroyRequested() const { return destroyRequested != 0; }
        bool IsReleased() const { return released != 0; }

        // Pose. Every setter forwards the pose to the collision object and the
        // rigid body, carries the mounted objects along and rebuilds the node.
        const Math::Point2D& GetPosition() const { return position; }
        float GetPositionX() const { return position.x; }
        float GetPositionY() const { return position.y; }
        float GetRotationAngle() const { return rotationAngle; }
        void SetPosition(const Math::Point2D& point);
        void SetPosition(float x, float y) { SetPosition(Math::Point2D(x, y)); }
        void SetPositionX(float x) { SetPosition(Math::Point2D(x, position.y)); }
        void SetPositionY(float y) { SetPosition(Math::Point2D(position.x, y)); }
        // As SetPosition, but the collision object takes the point as its
        // previous position.
        void SetOldPosition(const Math::Point2D& point);
        void SetOldPosition(float x, float y) { SetOldPosition(Math::Point2D(x, y)); }
        void SetRotationAngle(float degrees);
        void SetOldRotationAngle(float degrees);
        void SetDirection(float x, float y);
        void SetDirectionX(float x);
        void SetDirectionY(float y);
        Math::Vector2D GetDirection() const;
        void SetScale(float x, float y);
        float GetScaleX() const { return scaleX; }
        float GetScaleY() const { return scaleY; }
        // Moves the pivot, the collision offset and the body's centre of mass.
        void SetCenter(const Math::Point2D& point);
        const Math::Point2D& GetCenter() const { return center; }
        void SetZOrder(float z) { zOrder = z; }
        float GetZOrder() const { return zOrder; }

        // Looks.
        void SetModulationColor(const Math::Color& colour) { modulationColor = colour; }
        const Math::Color& GetModulationColor() const { return modulationColor; }
        void SetOpacity(float value) { opacity = value; }
        float GetOpacity() const { return opacity; }
        void SetVisible(bool on);
        bool GetVisible() const;

        // Life time in seconds; 0 is unlimited. The age is not reset.
        void SetLifeTime(float seconds) { lifeTime = seconds; }
        float GetLifeTime() const { return lifeTime; }
        float GetAge() const { return age; }

        Layer* GetLayer() const { return layer; }
        // Set by the layer that takes the object (and cleared by Release).
        void SetLayer(Layer* newLayer) { layer = newLayer; }
        const Core::SmartPtr<Engine::TransformationGroup>& GetNode() const { return node; }

        // An object the engine shows on an owner's behalf whose owner makes
        // it again after a load (a debug display): its layer leaves it out
        // of saved games. Not copied.
        void SetTransient(bool on) { transient = on ? 1 : 0; }
        bool IsTransient() const { return transient != 0; }

        // Mounting: a mounted object rides along when this one moves or turns.
        // An object cannot be mounted on itself or on one of its own mounts,
        // and a transient object takes no part in a mount; mounting a child
        // that already rides here, or elsewhere, moves it here once.
        bool Mount(GameObject* child);
        void UnMount(GameObject* child);
        const std::vector<GameObject*>& GetMounts() const { return mounts; }
        GameObject* GetMountSupport() const { return mountSupport; }

        void SetTransformEnabled(bool on) { transformEnabled = on ? 1 : 0; }
        bool IsTransformEnabled() const { return transformEnabled != 0; }
        void UpdateTransform();

        // Network identity.
        bool HasNetworkOwner() const { return networkOwner != nullptr; }
        bool IsRemote() const;
        NetObjectID* GetNetworkOwner() const { return networkOwner; }
        // Takes ownership; null clears it.
        void SetNetworkOwner(NetObjectID* owner);
        void SetNetworkStream(Core::File* stream) { networkStream = stream; }
        Core::File* GetNetworkStream() const { return networkStream; }
        const Core::String& GetNetworkName() const { return networkName; }
        void SetNetworkName(const Core::String& value) { networkName = value; }
        const Math::Point2D& GetNetworkTargetPosition() const { return networkTargetPosition; }
        float GetNetworkTargetAngle() const { return networkTargetAngle; }
        // Whether the last network record this object read named a script
        // that cannot be loaded: a peer's object so named is refused (the
        // reason went to the error output, and no box was shown).
        bool RefusesPeerScript() const { return peerScriptRefused != 0; }

        // Script.
        bool HasScript() const { return hasScript != 0; }
        void SetScriptName(const Core::String& value) { scriptName = value; }
        void StartScript(bool skipConstructor);
        // Hands an object to this one (held until its release, saved and
        // cloned with it).
        void AddManagedObject(GameObject* object, const Core::String& objectName);
        // The same from a script, which never makes the objects this one's
        // class makes. Neither takes an object that holds this one
        // (Marrowgate_Holding.h).
        void AddManagedObjectFromScript(GameObject* object, const Core::String& objectName);
        // What the starts of its script made of its managed objects.
        const ManagedShape& GetManagedShape() const { return managedShape; }
        const std::vector<Core::SmartPtr<GameObject>>& GetManagedObjects() const { return managedObjects; }

        // Collision attachment. The collision engine owns the object once it
        // has been registered; one that has an owner or a layer already is
        // refused and left to it, any other refused one is deleted. A new one
        // replaces the object's collision object, and the object reaches a
        // collision object only while it is that object's owner.
        uint32_t AddCollision(Collision2D::DynamicObject* object, uint8_t collisionLayer);
        void RemoveCollision();
        CollisionQuery GetCollisionResults() const;
        bool ObjectInCollision() const;
        Collision2D::DynamicObject* GetCollisionObject() const;
        Collision2D::TileMap* GetTileMapCollisionObject() const;
        uint32_t GetCollisionId() const { return collisionId; }
        // The collision id its saved record holds: that of the collision
        // object it owns, or none for an id it kept past a level switch (the
        // object there is another's, or there is none).
        uint32_t GetSavedCollisionId() const;

        // Physics attachment. Without a rigid body the setters do nothing and
        // return false; the getters give 0.
        bool AddPhysicalProperties(const Physics2D::MassProperties& mass, int integrator);
        bool RemovePhysicalProperties();
        bool SetVelocity(const Math::Vector2D& velocity);
        bool GetVelocity(Math::Vector2D& velocity) const;
        bool SetAngularVelocity(float degreesPerSecond);
        float GetAngularVelocity() const;
        bool SetSpeed(float speed);
        float GetSpeed() const;
        bool SetVelocityDirection(const Math::Vector2D& direction);
        bool GetVelocityDirection(Math::Vector2D& direction) const;
        // Takes the force (a new object, reference count 0).
        bool AddForce(Physics2D::Force* force, uint32_t* forceIndex = nullptr);
        bool RemoveForce(uint32_t forceIndex);
        bool RemoveAllForces();
        bool SetMassProperties(const Physics2D::MassProperties& mass);
        bool GetMassProperties(Physics2D::MassProperties& mass) const;
        bool GetCenterOfMass(Math::Point2D& point) const;
        uint32_t GetPhysicsId() const { return physicsId; }
        // Gives every body of the list the callbacks into its game object
        // (after a saved game's physics engine was loaded).
        static void RestorePhysicsCallbacks(const std::vector<Physics2D::RigidBody*>& bodies);
        // Makes the loaded body that physicsId names this object's own.
        void LinkLoadedBody(Physics2D::RigidBody& body);
        // The body's callbacks: after integration, after a correction, and
        // once the engine let go of it (a script removed it, the engine was
        // reset or ended): the object forgets its index.
        static int32_t OnBodyTransformed(Physics2D::RigidBody* body, void* userData);
        static int32_t OnBodyCorrected(Physics2D::RigidBody* body, void* userData);
        static int32_t OnBodyReleased(Physics2D::RigidBody* body, void* userData);

        // The class-wide id counter.
        static void ResetIdCounter();
        static uint32_t GetIdCounter();
        // The game objects and particle emitters made so far in this
        // process (the objects a script can make), and whether object is
        // one of them made since that count stood at serial.
        static uint64_t GetCreationCounter() { return creationCounter; }
        static uint64_t TakeCreationSerial() { return creationCounter++; }
        static bool MadeSince(const Core::Object* object, uint64_t serial);
        static void SetIdCounter(uint32_t value);

    protected:
        // Cuts every mount link of this object, on both sides.
        void UnlinkMounts();
        // The mounts, support and layer references of the saved record.
        void ReadMountLinks(Core::File& file);
        // Carries a mounted child along with its support (and its own mounts).
        void MoveWithSupport(const Math::Point2D& pivot, const Math::Vector2D& delta, float angle);
        // Writes the pose to the engines; "old" forms set the previous pose.
        void PushPositionToEngines(bool old);
        void PushAngleToEngines(bool old);
        // Script hooks; silent without a started, running script.
        bool IsScriptRunning() const;
        void CallScriptHook(const char* hook);
        void CallScriptHook(const char* hook, float value);
        // Runs the source's script chunk in the copy's new script, then its
        // hook "OnClone" with source as the argument; for the copies of the
        // kinds (the copy must have a script).
        void CallOnClone(const GameObject& source);
        // Re-applies the node's visibility so that a newly attached drawable
        // takes it.
        void ReapplyVisibility() { SetVisible(GetVisible()); }
        // Lets go of every managed object and empties both lists.
        void DeleteManagedObjects();

        std::vector<Core::SmartPtr<GameObject>> managedObjects;
        std::vector<Core::String> managedObjectNames;
        ManagedShape managedShape;   // not saved: a load's script start takes it again
        uint8_t scriptCloned = 0;
        LuaScript* cachedScript = nullptr;
        LuaScript* script = nullptr;
        Core::String scriptName;
        uint8_t hasScript = 0;
        uint8_t scriptStarted = 0;
        Core::File* networkStream = nullptr;
        Core::SmartPtr<Engine::TransformationGroup> node;
        MarrowComponentManager* networkComponent = nullptr;   // owned
        Math::Point2D position;
        Math::Point2D center;
        float rotationAngle = 0.0f;
        NetObjectID* networkOwner = nullptr;                   // owned
        std::vector<GameObject*> mounts;
        GameObject* mountSupport = nullptr;
        Layer* layer = nullptr;
        Core::String name;
        float scaleX = 1.0f;
        float scaleY = 1.0f;
        float opacity = 1.0f;
        Math::Color modulationColor{1.0f, 1.0f, 1.0f, 1.0f};
        float lifeTime = 0.0f;
        float age = 0.0f;
        float zOrder = 0.0f;
        uint32_t id = 0;
        uint32_t collisionId = 0;
        uint32_t physicsId = 0;
        // The body physicsId names while an engine lists it (its user word is
        // this object); null otherwise. Not saved: a load links it again.
        Physics2D::RigidBody* ownBody = nullptr;
        uint8_t destroyed = 0;
        uint8_t destroyRequested = 0;
        uint8_t transformEnabled = 1;
        uint8_t released = 0;
        uint8_t transient = 0;
        uint8_t managedRecordsOpen = 0;   // the managed objects' records are being written or read
        Math::Point2D networkTargetPosition;
        float networkTargetAngle = 0.0f;
        uint8_t firstSyncPending = 0;
        Core::String networkName = "0";

    private:
        // Starts the script a peer's record names; false, with one line on
        // the error output, when it cannot be loaded.
        bool StartPeerScript(bool skipConstructor);
        // The start of both; false only for a peer's script that cannot be
        // loaded, whose reason peerFailure then holds.
        bool BeginScript(bool skipConstructor, Core::String* peerFailure);
        bool IsMountedBelow(const GameObject* candidate) const;
        void DetachFromSupport();
        // The collision object and rigid body of a copy, cloned from other's.
        void CloneEngineAttachments(const GameObject& other);
        // Removes the collision object and the rigid body from the engines.
        void ReleaseEngineAttachments();
        // After a load: becomes the owner of the collision object its id names.
        void ClaimCollisionObject();
        void DeleteNetworkComponent();
        // The rigid-body halves of the engine work above.
        void PushPositionToBody();
        void PushAngleToBody();
        void MoveCenterOfMass(const Math::Point2D& point);
        void CloneBody(const GameObject& other);
        // Takes the object's own body out of the engine that lists it and
        // lets go of it, so that nothing calls back into the object.
        void ReleaseBody();
        // The classes of the managed objects an object of this one's class
        // holds when the class registry has made it (as a load makes it):
        // what the class itself makes.
        std::vector<std::string> ClassMadeManagedObjects() const;

        // The next object's id; a saved game sets it.
        static Core::ProcessValue<uint32_t> idCounter;
        // Counts every object made in this process, loaded ones too (and
        // emitters); never saved nor set back, unlike the ids.
        static uint64_t creationCounter;
        uint64_t creationSerial = creationCounter++;
        uint8_t peerScriptRefused = 0;   // not saved or cloned: of the last network record read
    };
}
