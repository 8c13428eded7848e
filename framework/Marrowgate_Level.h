#pragma once

// The unit the game switches between: an ordered list of layers whose nodes
// hang under the game's scene graph, an ordered list of viewports through
// which the scene is drawn, an optional jukebox, a clear colour with a flag
// that asks for the whole display to be cleared, and a name. Level classes
// derive from it and put their logic into OnStart, OnEnd and Update.

#include "Core_Object.h"
#include "Core_RecordFields.h"
#include "Core_SmartPtr.h"
#include "Core_String.h"
#include "Core_WalkedList.h"
#include "Marrowgate_ManagedShape.h"
#include "Math_Color.h"

#include <cstdint>
#include <vector>

namespace Marrowgate
{
    class Layer;
    class Viewport;
    class GameObject;

    class Level : public Core::Object
    {
        friend struct Core::RecordFields;

    public:
        using ObjectList = std::vector<GameObject*>;

        Level();
        Level(const Level&) = delete;
        Level& operator=(const Level&) = delete;
        static Core::Object* Create();

        // Core::Object operations.
        LuaScript* GetScript() const override { return script; }
        void PushToScript(lua_State* state) override;   // script word "Level"
        ~Level() override;
        void Save(Core::File& file) override;
        void Load(Core::File& file) override;
        const char* GetClassName() const override { return "Marrowgate::Level"; }
        int GetSize() const override { return static_cast<int>(sizeof(Level)); }

        // Hooks; the defaults call the level script's functions of the same
        // name when the level has a running script.
        virtual void OnStart();
        virtual void OnEnd();
        virtual void Update(float dt);

        // Building.
        void SetName(const Core::String& value) { name = value; }
        const Core::String& GetName() const { return name; }
        void SetClearBackBuffer(bool on) { clearBackBuffer = on; }
        bool GetClearBackBuffer() const { return clearBackBuffer; }
        void SetClearColor(const Math::Color& colour) { clearColor = colour; }
        const Math::Color& GetClearColor() const { return clearColor; }
        // Appends the layer (index = its position) and hangs its node under
        // the game's scene graph. A layer the level holds already, a
        // released one (another level's, left behind), one past the
        // collision engine's bound of layers and one that holds the level
        // are refused (false).
        bool AddLayer(Layer* layer);
        // Hangs every layer's node under the game's scene graph (after Load).
        void AttachLayersToSceneGraph();
        // Ignores null and a viewport already present.
        void AddViewport(Viewport* viewport);
        void RemoveViewport(Viewport* viewport);
        // The level's music player (a Marrowgate::JukeBox); null clears it
        // and any other object is refused. The one replaced is silenced:
        // nobody updates it any more.
        void SetJukeBox(Core::Object* value);
        Core::Object* GetJukeBox() const { return jukeBox.Get(); }
        void SetScriptFileName(const Core::String& value) { scriptFileName = value; }
        void RunScript();
        // Neither takes an object that holds the level (Marrowgate_Holding.h).
        void AddManagedObject(Core::Object* object, const Core::String& objectName);
        const std::vector<Core::SmartPtr<Core::Object>>& GetManagedObjects() const { return managedObjects; }

        // Queries.
        uint32_t GetLayersCount() const { return static_cast<uint32_t>(layers.size()); }
        Layer* GetLayer(uint32_t index) const;
        Layer* GetLayerByName(const Core::String& layerName) const;
        uint32_t GetViewportsCount() const { return static_cast<uint32_t>(viewports.Size()); }
        Viewport* GetViewport(uint32_t index) const;
        Viewport* GetViewportByName(const Core::String& viewportName) const;
        void GetGameObjects(ObjectList& list) const;
        // The objects of every layer, committed and then queued for
        // addition, layer by layer: all a saved game writes of them.
        void GetHeldGameObjects(ObjectList& list) const;
        void GetGameObjectsByName(const Core::String& objectName, ObjectList& list) const;
        bool IsReleased() const { return released; }

        // Per frame, in this order (the game calls them).
        void UpdateFrame(float dt);
        void PostUpdate(float dt);
        void PrePhysicsUpdate(float dt);
        void SyncNodes();
        void Render(float dt);

        // Leaving, in this order.
        void EndObjects();
        void ReleaseLayers();

        // Whether a level read from a file holds together: not released,
        // each layer once and valid (Layer::Validate), each viewport once,
        // every viewport's camera null or a camera that one of its layers
        // holds (committed or queued for addition) and does not remove.
        bool Validate() const;
        // Whether the object is a camera of one of the layers, committed or
        // queued for addition, not queued for removal, and not transient
        // (the layer's record leaves it out).
        bool HoldsCamera(const GameObject* object) const;

    private:
        void UpdateSoundListener();

        LuaScript* script = nullptr;
        std::vector<Core::SmartPtr<Core::Object>> managedObjects;
        std::vector<Core::String> managedObjectNames;
        ManagedShape managedShape;   // not saved: a load's script start takes it again
        Core::String scriptFileName;
        std::vector<Core::SmartPtr<Layer>> layers;
        // Rendered through ForEach: a node's Render or Draw the game
        // overrides may add or remove viewports while one renders.
        Core::WalkedList<Viewport> viewports;   // named in the constructor, where Viewport is whole
        Math::Color clearColor{0.0f, 0.0f, 0.0f, 1.0f};
        Core::String name;
        Core::SmartPtr<Core::Object> jukeBox;   // a Marrowgate::JukeBox
        bool released = false;
        bool clearBackBuffer = false;
        // The managed objects' records are being written or read: a managed
        // object that leads back to this level (the level itself) meets it
        // here again and must not start them over.
        bool managedRecordsOpen = false;
    };
}
