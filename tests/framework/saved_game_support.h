#pragma once

// Saved games in memory for the framework's tests: the bytes a game saves,
// a load of such bytes, what a refused load must leave as it was, and a kind
// of object whose record names one more object of the game.

#include "game_test_fixture.h"

#include "Collision_CollisionEngine.h"
#include "Core_ClassRegistrar.h"
#include "Core_File.h"
#include "Gui_HUD.h"
#include "Physics_PhysicsEngine.h"

#include <sstream>
#include <string>
#include <vector>

namespace GameTest
{
    inline std::vector<uint8_t> SavedBytes(TestGame& game)
    {
        Core::MemoryFile file;
        game.Save(file);
        return std::vector<uint8_t>(file.GetData(), file.GetData() + file.GetSize());
    }

    // Whether the game took the bytes.
    inline bool LoadSavedBytes(TestGame& game, const std::vector<uint8_t>& bytes)
    {
        Core::MemoryFile file(bytes.data(), bytes.size());
        game.Load(file);
        return !file.HasReadError();
    }

    // What a refused load must leave as it was: the level, its layers and
    // viewports, every object with its id, place and engine records, the
    // engines, the listener, the id counter, the title, the scene graph and
    // the GUI's forms.
    inline std::string GameFingerprint(TestGame& game)
    {
        std::ostringstream out;
        Marrowgate::Level* level = game.GetCurrentLevel();
        out << level << ' ' << Str(level->GetName()) << ' ' << game.GetCurrentLevelIndex() << ' '
            << game.IsLevelSwitchPending() << ' ' << Marrowgate::GameObject::GetIdCounter() << ' '
            << Marrowgate::Camera::GetActiveListener() << ' ' << game.GetCollisionEngine() << ' '
            << game.GetPhysicsEngine() << ' ' << game.GetPhysicsEngine()->GetRigidBodies().size() << ' '
            << game.GetCollisionAssetList().size() << ' ' << game.GetSceneGraph()->GetChildrenCount() << ' '
            << game.GetWindow().GetTitle() << '\n';
        // What records take from the file beside the game: class-wide
        // counters and the physics values.
        const auto counters = Collision2D::CollisionEngine::GetProcessCounters();
        const auto physics = Physics2D::PhysicsEngine::GetProcessValues();
        out << int{counters.layer} << ' ' << counters.staticCircle << ' ' << counters.staticLineSegment << ' '
            << counters.tileMap << ' ' << counters.maximumInterpolation << ' ' << physics.plusInfinity << ' ' << physics.simulationStep << ' '
            << physics.inverseSimulationStep << ' ' << physics.maximumSimulationStep << ' ' << physics.scale << ' '
            << physics.epsilon << ' ' << physics.staticBody << '\n';
        for (const auto& control : game.GetHUD()->GetControls())
            out << "control " << control.Get() << ' ' << Str(control->GetName()) << '\n';
        for (uint32_t v = 0; v < level->GetViewportsCount(); ++v)
            out << "viewport " << level->GetViewport(v) << ' ' << level->GetViewport(v)->GetCamera() << '\n';
        for (uint32_t l = 0; l < level->GetLayersCount(); ++l)
        {
            Marrowgate::Layer* layer = level->GetLayer(l);
            out << "layer " << layer << ' ' << Str(layer->GetName()) << ' ' << layer->GetPendingAdditionsCount()
                << ' ' << layer->GetPendingRemovalsCount() << '\n';
            Marrowgate::Layer::ObjectList objects;
            layer->ListGameObjects(objects);
            for (Marrowgate::GameObject* object : objects)
            {
                out << object << ' ' << object->GetID() << ' ' << Str(object->GetName()) << ' '
                    << object->GetPositionX() << ' ' << object->GetPositionY() << ' ' << object->GetPhysicsId()
                    << ' ' << object->GetCollisionId() << ' ' << object->GetMountSupport() << '\n';
            }
        }
        return out.str();
    }

    // A kind of object whose record names one more object of the saved
    // game, which a loaded holder holds. (The running one only names it: the
    // game's own physics engine is not counted.) Registered once for
    // the whole test program.
    class ObjectHolder : public Marrowgate::GameObject
    {
    public:
        static Core::Object* Create() { return new ObjectHolder(); }
        const char* GetClassName() const override { return "GameTest::ObjectHolder"; }
        void Save(Core::File& file) override
        {
            Marrowgate::GameObject::Save(file);
            file.WriteObject(named);
        }
        void Load(Core::File& file) override
        {
            Marrowgate::GameObject::Load(file);
            Core::ReadSmartPointer(file, held);
        }

        Core::Object* named = nullptr;
        Core::SmartPtr<Core::Object> held;
    };

    inline const Core::ClassRegistrar objectHolderRegistrar("GameTest::ObjectHolder", &ObjectHolder::Create);
}
