/*
 * Holds a level's layers, viewports, juke box, script and managed objects, and passes each frame
 * on to them. AddLayer or Load fills the layer list, and the layers' nodes hang under the scene
 * graph of the running game. UpdateFrame runs the script's hook, then the layers, the sound
 * listener and the juke box; the other passes walk the layers in list order, and Render walks the
 * viewports. Save and Load must go through the record in the same order, and layers that were
 * loaded need AttachLayersToSceneGraph afterwards. ReleaseLayers ends all of this once; a released
 * level starts no script and fails Validate.
 */
#include "Marrowgate_Level.h"

#include "Core_ClassRegistrar.h"
#include "Core_File.h"
#include "Marrowgate_Camera.h"
#include "Marrowgate_Game.h"
#include "Marrowgate_GameObject.h"
#include "Marrowgate_GameServices.h"
#include "Marrowgate_Holding.h"
#include "Marrowgate_Layer.h"
#include "Marrowgate_RecordIO.h"
#include "Marrowgate_ScriptSeam.h"
#include "Marrowgate_Sprite.h"
#include "Marrowgate_Viewport.h"

#include <algorithm>
#include <unordered_set>

namespace Marrowgate
{
    namespace
    {
        Core::ClassRegistrar levelRegistrar("Marrowgate::Level", &Level::Create);

        // Null when there is no game or the game has no scene graph, so every caller tests the
        // result. The pointer is borrowed and is fetched anew for each use.
        Engine::SceneGraph* SceneGraphOfGame()
        {
            Game* game = Game::GetInstance();
            return game != nullptr ? game->GetSceneGraph().Get() : nullptr;
        }

        // Any byte other than 0 reads as true. On a failed read the flag keeps its value and the
        // file's read error is left for the caller to set.
        bool ReadFlag(Core::File& file, bool& flag)
        {
            uint8_t byte = 0;
            if (!file.ReadValue(byte))
                return false;
            flag = byte != 0;
            return true;
        }
    }

    Level::Level() : viewports("Level::viewports") {}

    Core::Object* Level::Create()
    {
        return new Level();
    }

    // ReleaseLayers returns at once if the level was released before, so a juke box set since then
    // is let go here.
    Level::~Level()
    {
        ReleaseLayers();
        jukeBox = nullptr;
    }

    void Level::PushToScript(lua_State* state)
    {
        PushObjectToScript(state, this, "Level");
    }

    // ------------------------------------------------------------------ hooks

    void Level::OnStart()
    {
        // The hooks do nothing for a level without a script or with one that is not running, so
        // callers need not ask first.
        if (script != nullptr && ScriptSeam::IsRunning(script))
            ScriptSeam::CallHook(script, "OnStart");
    }

    void Level::OnEnd()
    {
        if (script != nullptr && ScriptSeam::IsRunning(script))
            ScriptSeam::CallHook(script, "OnEnd");
    }

    void Level::Update(float dt)
    {
        if (script != nullptr && ScriptSeam::IsRunning(script))
            ScriptSeam::CallHook(script, "Update", dt);
    }

    // --------------------------------------------------------------- building

    bool Level::AddLayer(Layer* layer)
    {
        // A layer held twice would update twice a frame, and no save of the
        // level would load.
        const bool held = std::any_of(layers.begin(), layers.end(),
                                      [layer](const Core::SmartPtr<Layer>& each) { return each.Get() == layer; });
        // Null is refused before the layer is used: the held test above only compares pointers. A
        // layer from which this level can be reached is refused too, since the level would then
        // hold itself through it.
        if (layer == nullptr || held || layer->IsReleased() || layer->IsPastLayerBound() ||
            Holding::Reaches(layer, this))
            return false;
        // The index is the layer's position, taken before it is appended: the first layer gets 0,
        // the next 1. Validate rejects a level where the two differ.
        layer->SetIndex(static_cast<uint32_t>(layers.size()));
        layers.emplace_back(layer);
        // Without a scene graph the layer still joins the level; AttachLayersToSceneGraph can hang
        // its node later.
        if (Engine::SceneGraph* graph = SceneGraphOfGame())
            graph->AddChild(layer->GetNode());
        return true;
    }

    // Needed after Load, which only fills the list. ReleaseLayers empties the whole graph, so a
    // level that follows another must be attached after the earlier one has been released.
    void Level::AttachLayersToSceneGraph()
    {
        Engine::SceneGraph* graph = SceneGraphOfGame();
        if (graph == nullptr)
            return;
        for (const Core::SmartPtr<Layer>& layer : layers)
            graph->AddChild(layer->GetNode());
    }

    void Level::AddViewport(Viewport* viewport)
    {
        if (viewport == nullptr)
            return;
        // Validate rejects a viewport that is listed twice, so adding one again changes nothing.
        if (!viewports.Contains(viewport))
            viewports.PushBack(viewport);
    }

    void Level::RemoveViewport(Viewport* viewport)
    {
        viewports.RemoveFirst(viewport);
    }

    // Null takes the juke box away. Setting the one already held returns early, so its music is
    // not silenced.
    void Level::SetJukeBox(Core::Object* value)
    {
        // The record takes nothing else back: another object could be this
        // level itself or hold it, and the save would never load.
        if (value == jukeBox.Get() || (value != nullptr && !Services::IsJukeBox(value)))
            return;
        // Kept alive while it is silenced: the level's hold may be its last.
        const Core::SmartPtr<Core::Object> replaced = jukeBox;
        // The new value is in place before the old one is silenced, so code reached from there
        // already finds the new juke box.
        jukeBox = value;
        if (replaced)
            Services::SilenceJukeBox(replaced.Get());
    }

    void Level::AddManagedObject(Core::Object* object, const Core::String& objectName)
    {
        // A level that kept itself, or one that holds it, would write its own
        // record into itself, and the two would never end.
        if (object == nullptr || Holding::Reaches(object, this))
            return;
        // The two lists run in parallel: the name at a position belongs to the object at that
        // position, so they must grow and be cleared together. An object added twice is held
        // twice.
        managedObjects.emplace_back(object);
        managedObjectNames.push_back(objectName);
    }

    void Level::RunScript()
    {
        // A released level has let go of its script for good: nothing would
        // ever delete a new one. A script in the middle of a call is not
        // started over.
        if (released || !ScriptSeam::IsScriptName(scriptFileName) || ScriptSeam::IsInCall(script))
            return;
        // The script is made on the first call and used again by later ones, until ReleaseLayers
        // deletes it.
        if (script == nullptr)
            script = ScriptSeam::CreateScript();
        if (script == nullptr)
            return;
        // Set before the file runs, so that its top-level code as well as the Constructor hook can
        // reach the level as self.
        ScriptSeam::SetGlobalObject(script, "self", this);
        // Read before any script code runs: EndStart is given this mark to tell game objects made
        // during this start from older ones.
        const uint64_t firstMade = GameObject::GetCreationCounter();
        managedShape.BeginStart(managedObjects, {}, scriptFileName, GetClassName());
        ScriptSeam::RunFile(script, Game::GetDirectory() + "\\Resources\\Scripts\\" + scriptFileName);
        // Asked again after the file has run, since the hook may only be called on a script that
        // is running by then.
        if (ScriptSeam::IsRunning(script))
            ScriptSeam::CallHook(script, "Constructor");
        // Closes what BeginStart opened, also when the Constructor hook was not called. It sees
        // the managed objects as the file and the hook left them; Save later hands the same
        // managedShape to the record writer.
        managedShape.EndStart(managedObjects,
                              [firstMade](const Core::Object* object) { return GameObject::MadeSince(object, firstMade); });
    }

    // ---------------------------------------------------------------- queries

    Layer* Level::GetLayer(uint32_t index) const
    {
        // An index past the end gives null: with three layers, 2 is the last valid one and 3
        // returns null.
        return index < layers.size() ? layers[index].Get() : nullptr;
    }

    // Names need not be unique; the first match in list order wins.
    Layer* Level::GetLayerByName(const Core::String& layerName) const
    {
        for (const Core::SmartPtr<Layer>& layer : layers)
        {
            if (layer->GetName() == layerName)
                return layer.Get();
        }
        return nullptr;
    }

    Viewport* Level::GetViewport(uint32_t index) const
    {
        return viewports.At(index);
    }

    Viewport* Level::GetViewportByName(const Core::String& viewportName) const
    {
        for (const Core::SmartPtr<Viewport>& viewport : viewports.Peek())
        {
            if (viewport->GetName() == viewportName)
                return viewport.Get();
        }
        return nullptr;
    }

    // Appends to the caller's list without clearing it: layer by layer, in ascending id within
    // each, without queued additions. The scratch list is reused, so this relies on
    // ListGameObjects replacing its contents; otherwise the first layer's objects would come again
    // with the second's.
    void Level::GetGameObjects(ObjectList& list) const
    {
        ObjectList layerObjects;
        for (const Core::SmartPtr<Layer>& layer : layers)
        {
            layer->ListGameObjects(layerObjects);
            list.insert(list.end(), layerObjects.begin(), layerObjects.end());
        }
    }

    // Unlike GetGameObjects, this includes objects still queued for addition, after the committed
    // ones of their layer. Objects queued for removal are listed too, as they stay until the
    // layer's next update.
    void Level::GetHeldGameObjects(ObjectList& list) const
    {
        ObjectList layerObjects;
        for (const Core::SmartPtr<Layer>& layer : layers)
        {
            layer->ListGameObjects(layerObjects);
            list.insert(list.end(), layerObjects.begin(), layerObjects.end());
            layer->ListPendingAdditions(layerObjects);
            list.insert(list.end(), layerObjects.begin(), layerObjects.end());
        }
    }

    // Queued additions are found as well, so an object can be looked up by name in the frame in
    // which it was added.
    void Level::GetGameObjectsByName(const Core::String& objectName, ObjectList& list) const
    {
        ObjectList layerObjects;
        for (const Core::SmartPtr<Layer>& layer : layers)
        {
            layer->ListGameObjectsByName(objectName, layerObjects);
            list.insert(list.end(), layerObjects.begin(), layerObjects.end());
        }
    }

    // -------------------------------------------------------------- per frame

    void Level::UpdateFrame(float dt)
    {
        // The script's hook comes first, so objects it queues are committed by the layer updates
        // that follow in the same frame.
        Update(dt);
        // A hook may add a layer; index-based so the walk stays valid.
        for (std::size_t i = 0; i < layers.size(); ++i)
        {
            // The hold keeps the layer alive to the end of its update even if the level is
            // released meanwhile; the list is then empty and the loop stops.
            Core::SmartPtr<Layer> layer = layers[i];
            layer->Update(dt);
        }
        // Runs after the layers, so the listener stands where the camera is at the end of this
        // frame's updates.
        UpdateSoundListener();
        if (jukeBox)
            Services::UpdateJukeBox(jukeBox.Get(), dt);
    }

    void Level::UpdateSoundListener()
    {
        Camera* camera = Camera::GetActiveListener();
        Game* game = Game::GetInstance();
        // With no listening camera the sound engine is not told anything and keeps its last
        // position.
        if (camera == nullptr || game == nullptr)
            return;
        // A listener outside every layer stands at depth 0.
        const Layer* layer = camera->GetLayer();
        // The layer's z order serves as depth: a camera at (10, 5) in a layer of z order 2 puts
        // the listener at (10, 5, 2).
        const float z = layer != nullptr ? layer->GetZOrder() : 0.0f;
        Services::SetListenerPosition(game->GetSoundEngine(),
                                      Math::Vector3D(camera->GetPositionX(), camera->GetPositionY(), z));
    }

    void Level::PostUpdate(float dt)
    {
        for (std::size_t i = 0; i < layers.size(); ++i)
        {
            const Core::SmartPtr<Layer> layer = layers[i];
            layer->PostUpdate(dt);
        }
    }

    void Level::PrePhysicsUpdate(float dt)
    {
        for (std::size_t i = 0; i < layers.size(); ++i)
        {
            const Core::SmartPtr<Layer> layer = layers[i];
            layer->PrePhysicsUpdate(dt);
        }
    }

    void Level::SyncNodes()
    {
        for (std::size_t i = 0; i < layers.size(); ++i)
            layers[i]->SyncNodes();
    }

    void Level::Render(float dt)
    {
        Engine::SceneGraph* graph = SceneGraphOfGame();
        if (graph == nullptr)
            return;
        // The count is set before any index is chosen. Three viewports give a count of 3 and the
        // indices 0, 1 and 2 in list order, each selected just before its viewport renders.
        graph->SetViewportCount(static_cast<int>(viewports.Size()));
        int index = 0;
        viewports.ForEach([graph, dt, &index](Viewport& viewport) {
            graph->SetViewportIndex(index++);
            viewport.Render(dt);
        });
    }

    // ---------------------------------------------------------------- leaving

    void Level::EndObjects()
    {
        for (std::size_t i = 0; i < layers.size(); ++i)
        {
            const Core::SmartPtr<Layer> layer = layers[i];
            layer->EndObjects();
        }
    }

    void Level::ReleaseLayers()
    {
        if (released)
            return;
        for (std::size_t i = 0; i < layers.size(); ++i)
        {
            const Core::SmartPtr<Layer> layer = layers[i];
            // Every layer is released while the list is still whole and the script still exists;
            // only then are both let go.
            layer->ReleaseFromEngines();
        }
        layers.clear();
        viewports.Clear();
        // Nobody updates the music once the level has let go of it: it
        // could never finish a fade.
        SetJukeBox(nullptr);
        // Takes away every child of the graph, not just this level's layers.
        if (Engine::SceneGraph* graph = SceneGraphOfGame())
            graph->RemoveAllChildren();
        if (script != nullptr)
        {
            ScriptSeam::DeleteScript(script);
            // Cleared so that the hooks, which test for null, do not call into a deleted script.
            script = nullptr;
        }
        managedObjects.clear();
        managedObjectNames.clear();
        // Never reset here, so a second call, such as the destructor's, returns at the top and
        // RunScript refuses to make a new script.
        released = true;
    }

    // ----------------------------------------------------------------- record

    void Level::Save(Core::File& file)
    {
        // Load reads these values back one by one, so a change of order or type here must be made
        // there too.
        file.WriteValue(static_cast<uint32_t>(layers.size()));
        for (const Core::SmartPtr<Layer>& layer : layers)
            file.WriteObject(layer.Get());
        // A held copy: the count and the records written stay one list
        // whatever a record's Save does to the level.
        const std::vector<Core::SmartPtr<Viewport>> written = viewports.Copy();
        file.WriteValue(static_cast<uint32_t>(written.size()));
        for (const Core::SmartPtr<Viewport>& viewport : written)
            file.WriteObject(viewport.Get());
        Math::WriteColor(file, clearColor);
        Core::WriteString(file, name);
        file.WriteObject(jukeBox.Get());
        RecordIO::WriteFlag(file, released);
        RecordIO::WriteFlag(file, clearBackBuffer);
        // An empty name tells Load that there is no script to start; a name that was set but never
        // run is therefore not saved.
        Core::WriteString(file, script != nullptr ? scriptFileName : Core::String());
        ObjectList objects;
        GetGameObjects(objects);
        for (GameObject* object : objects)
        {
            // Load makes the same walk over the committed objects, so sprites must come in the
            // same order on both sides.
            if (auto* sprite = dynamic_cast<Sprite*>(object))
                sprite->SaveCollidedSprites(file);
        }
        if (script != nullptr && ScriptSeam::IsRunning(script) && !managedRecordsOpen)
        {
            // Stays set while the records are written, so that a managed object whose Save leads
            // back to this level does not start writing them again inside themselves.
            managedRecordsOpen = true;
            RecordIO::WriteManagedRecords(file, managedObjects, managedShape, scriptFileName, GetClassName());
            managedRecordsOpen = false;
            // The hook is handed to the file rather than called here, and only after the managed
            // records have been written.
            file.AtWriteEnd(this, [this] { ScriptSeam::CallHook(script, "Save"); });
        }
        else if (script != nullptr && !scriptFileName.empty() && !ScriptSeam::IsRunning(script))
        {
            // The script's name has already been written, so Load will start it even though it is
            // not running now; the record has to say that no managed records follow.
            RecordIO::WriteNoManagedRecords(file, managedObjects, managedShape);
        }
    }

    void Level::Load(Core::File& file)
    {
        // Layers go into the list here; the game hangs them under its scene
        // graph once the whole saved game has been read.
        uint32_t count = 0;
        if (!RecordIO::ReadCount(file, count))
            return;
        for (uint32_t i = 0; i < count; ++i)
        {
            Core::SmartPtr<Layer> layer;
            Core::ReadSmartPointer(file, layer);
            if (!layer)
            {
                file.SetReadError();
                return;
            }
            // Replaces the index read from the layer's own record. A layer referenced at positions
            // 0 and 1 ends with index 1, so Validate fails it at position 0.
            layer->SetIndex(static_cast<uint32_t>(layers.size()));
            layers.push_back(layer);
        }
        if (!RecordIO::ReadCount(file, count))
            return;
        // Collected aside and swapped in when complete, so a damaged entry leaves the level's
        // viewports as they were.
        std::vector<Core::SmartPtr<Viewport>> read;
        for (uint32_t i = 0; i < count; ++i)
        {
            Core::SmartPtr<Viewport> viewport;
            Core::ReadSmartPointer(file, viewport);
            if (!viewport)
            {
                file.SetReadError();
                return;
            }
            read.push_back(viewport);
        }
        viewports.Swap(read);
        Core::SmartPtr<Core::Object> music;
        if (!Math::ReadColor(file, clearColor))
        {
            file.SetReadError();
            return;
        }
        Core::ReadString(file, name);
        Core::ReadSmartPointer(file, music);
        // Only a juke box: any other object could be this level itself or
        // hold it, and the level would never be freed.
        if (music && !Services::IsJukeBox(music.Get()))
        {
            file.SetReadError();
            return;
        }
        jukeBox = music;
        Core::String scriptName;
        if (!ReadFlag(file, released) || !ReadFlag(file, clearBackBuffer))
        {
            file.SetReadError();
            return;
        }
        Core::ReadString(file, scriptName);
        // Catches a failure in any of the string or object reads above that were not checked on
        // the spot, before the script name is taken over.
        if (file.HasReadError())
            return;
        scriptFileName = scriptName;
        ObjectList objects;
        GetGameObjects(objects);
        for (GameObject* object : objects)
        {
            if (auto* sprite = dynamic_cast<Sprite*>(object))
                sprite->LoadCollidedSprites(file, this);
        }
        if (scriptFileName.empty() || file.HasReadError())
            return;
        // The script has to run first: it makes the managed objects into which the records below
        // are read.
        RunScript();
        if (script != nullptr && ScriptSeam::IsRunning(script) && !managedRecordsOpen)
        {
            managedRecordsOpen = true;
            // A held copy, since an object's Load may change the level's list. Records are read in
            // list order, so the script must make its objects in the order they were saved.
            const std::vector<Core::SmartPtr<Core::Object>> managed = managedObjects;
            for (const Core::SmartPtr<Core::Object>& object : managed)
                object->Load(file);
            // Called last, when the managed objects already have their saved state.
            ScriptSeam::CallHook(script, "Load");
            managedRecordsOpen = false;
        }
    }

    bool Level::HoldsCamera(const GameObject* object) const
    {
        // A transient camera is left out of its layer's record.
        if (dynamic_cast<const Camera*>(object) == nullptr || object->IsTransient())
            return false;
        for (const Core::SmartPtr<Layer>& layer : layers)
        {
            // A camera added since the layer's last update is still queued,
            // and the viewports already name it: a level saved before its
            // first frame has run holds its cameras so.
            if (!layer->Holds(object))
                continue;
            ObjectList leaving;
            layer->ListPendingRemovals(leaving);
            // A camera queued for removal does not count: it leaves at the layer's next update,
            // while the viewport would still name it.
            return std::find(leaving.begin(), leaving.end(), object) == leaving.end();
        }
        return false;
    }

    bool Level::Validate() const
    {
        if (released)
            return false;
        std::unordered_set<const Layer*> seenLayers;
        for (std::size_t i = 0; i < layers.size(); ++i)
        {
            const Layer* layer = layers[i].Get();
            // The null test must stay first, as the others use the pointer. The layer's own check
            // comes last and covers its objects, queues and name index.
            if (layer == nullptr || layer->GetIndex() != i || !seenLayers.insert(layer).second || !layer->Validate())
                return false;
        }
        std::unordered_set<const Viewport*> seenViewports;
        for (const Core::SmartPtr<Viewport>& viewport : viewports.Peek())
        {
            if (viewport == nullptr || !seenViewports.insert(viewport.Get()).second)
                return false;
            const Camera* camera = viewport->GetCamera();
            // A viewport without a camera is valid; one that names a camera must find it in a
            // layer of this level.
            if (camera != nullptr && !HoldsCamera(camera))
                return false;
        }
        return true;
    }
}
