// Saved games of scenes that each hold one kind of object where a running
// game allows it but a level seldom has it: a GUI form or control the
// program holds outside the GUI root, a control without a parent, an object
// that left its layer but is still held, a camera no viewport draws
// through, a sound that is not playing, a joint between bodies whose
// objects have left. Every save the engine writes loads whole: each scene is
// saved to a file, the program lets go of what it held, the file is loaded
// and run, and the loaded game is the saved one (saved again, it writes the
// same bytes). A scene whose game would come back without a part of it (a
// link with an end the file does not hold: a viewport looking through a
// camera of another level or of no layer, a listener no layer holds, a
// camera leaving its layer, an object riding on or carrying an object of
// another level or of none) is not saved: the file at the save's name stays
// as it was, and the running game too. Written as an older engine wrote it,
// such a save is refused by the load, the running game left as it was. Each
// save is loaded both in the process that saved it and in a fresh one.

#include "game_test_fixture.h"
#include "saved_game_support.h"

#include "Core_File.h"
#include "Gui_Button.h"
#include "Gui_Form.h"
#include "Gui_HUD.h"
#include "Lua_ScriptEngine.h"
#include "Marrowgate_ParticleSystem.h"
#include "Marrowgate_Sound.h"
#include "Physics_JointNail.h"
#include "Physics_MassProperties.h"
#include "Physics_PhysicsEngine.h"
#include "Physics_RigidBody.h"

#include <cstring>
#include <lua.hpp>
#include <string>

namespace
{
    using namespace GameTest;
    using Marrowgate::GameObject;

    GameObject* AddBodyObject(TestGame& game, const char* name, float x)
    {
        auto* object = new GameObject();
        object->SetName(name);
        object->SetPosition(x, 0.0f);
        game.GetCurrentLevel()->GetLayer(1)->AddGameObject(object);
        object->AddPhysicalProperties(Physics2D::MassProperties(1.0f, 1.0f, Math::Point2D(0.0f, 0.0f)), 0);
        return object;
    }

    GUI::Form* HeldForm(HeldObjects& held, const char* name)
    {
        auto* form = new GUI::Form();
        form->SetName(name);
        held.emplace_back(form);
        return form;
    }

    GUI::Form* FormInTheRoot(TestGame& game, const char* name)
    {
        auto* form = new GUI::Form();
        form->SetName(name);
        game.GetHUD()->AddForm(form);
        return form;
    }

    // A camera of layer 0 that has joined it and is the sound listener.
    Marrowgate::Camera* ListenerInLayer(TestGame& game)
    {
        auto* camera = new Marrowgate::Camera(50.0f);
        camera->SetName("listener");
        game.GetCurrentLevel()->GetLayer(0)->AddGameObject(camera);
        game.Step();
        camera->MakeActiveListener();
        return camera;
    }

    // Sounds are saved by file name and read from the game's sound folder.
    std::filesystem::path QuietWavePath()
    {
        return std::filesystem::path(PAL::ToHostPath(Marrowgate::Game::GetDirectory().c_str())) / "Resources" /
               "Sounds" / (UniqueName("quiet") + ".wav");
    }

    // A second of silence, 8-bit mono at 8 kHz.
    Core::String WriteQuietWave()
    {
        const std::filesystem::path path = QuietWavePath();
        std::vector<char> bytes(44 + 8000, '\x80');
        auto put = [&bytes](std::size_t at, uint32_t value, std::size_t size) {
            std::memcpy(&bytes[at], &value, size);
        };
        std::memcpy(&bytes[0], "RIFF", 4);
        put(4, static_cast<uint32_t>(bytes.size() - 8), 4);
        std::memcpy(&bytes[8], "WAVEfmt ", 8);
        put(16, 16, 4);
        put(20, 1, 2);  // PCM
        put(22, 1, 2);  // mono
        put(24, 8000, 4);
        put(28, 8000, 4);
        put(32, 1, 2);
        put(34, 8, 2);
        std::memcpy(&bytes[36], "data", 4);
        put(40, 8000, 4);
        std::filesystem::create_directories(path.parent_path());
        WriteBytes(path, bytes);
        return Marrowgate::Game::GetDirectory() + "\\Resources\\Sounds\\" + path.filename().c_str();
    }

    std::vector<SavedScene> UnusualPlaces()
    {
        return {
            {"the game's first frame", [](TestGame&, HeldObjects&) {}, true},
            {"the game's first frame, a form held outside the GUI root",
             [](TestGame&, HeldObjects& held) { HeldForm(held, "outside"); }, true},
            {"a form held outside the GUI root", [](TestGame&, HeldObjects& held) { HeldForm(held, "outside"); }},
            {"a form outside the GUI root made the active one",
             [](TestGame& game, HeldObjects& held) {
                 FormInTheRoot(game, "inside");
                 game.Step();
                 HeldForm(held, "outside")->Activate();
             }},
            {"a button on a form outside the GUI root",
             [](TestGame&, HeldObjects& held) {
                 auto* button = new GUI::Button();
                 button->SetName("button");
                 HeldForm(held, "outside")->AddControl(button);
                 button->Select();
             }},
            {"a control without a parent holding the focus",
             [](TestGame& game, HeldObjects& held) {
                 FormInTheRoot(game, "inside");
                 auto* control = new GUI::Control(Math::Vector2D(0.0f, 0.0f), Math::Vector2D(20.0f, 20.0f));
                 held.emplace_back(control);
                 control->SetFocus();
             }},
            {"a button taken off its form but still held",
             [](TestGame& game, HeldObjects& held) {
                 GUI::Form* form = FormInTheRoot(game, "inside");
                 auto* button = new GUI::Button();
                 button->SetName("button");
                 held.emplace_back(button);
                 form->AddControl(button);
                 button->Select();
                 button->Destroy();
                 game.Step();
                 game.Step();
             }},
            {"a form whose user data is a button of a form outside the GUI root",
             [](TestGame& game, HeldObjects& held) {
                 auto* button = new GUI::Button();
                 HeldForm(held, "outside")->AddControl(button);
                 FormInTheRoot(game, "inside")->SetUserData(button);
             }},
            {"a form's close button put on another form of the GUI root",
             [](TestGame& game, HeldObjects&) {
                 GUI::Form* first = FormInTheRoot(game, "first");
                 FormInTheRoot(game, "second")->AddControl(first->GetCloseButton());
                 game.Step();
             }},
            {"a form of the GUI root put into another form of the root",
             [](TestGame& game, HeldObjects&) {
                 GUI::Form* inner = FormInTheRoot(game, "inner");
                 FormInTheRoot(game, "outer")->AddControl(inner);
                 game.Step();
             }},
            {"a closed form of the GUI root put into another form before the next frame",
             [](TestGame& game, HeldObjects&) {
                 GUI::Form* outer = FormInTheRoot(game, "outer");
                 GUI::Form* closed = FormInTheRoot(game, "closed");
                 game.Step();
                 closed->Close();
                 game.Step();
                 outer->AddControl(closed);
             }},
            {"a form inside another form put into the GUI root",
             [](TestGame& game, HeldObjects&) {
                 auto* inner = new GUI::Form();
                 inner->SetName("inner");
                 FormInTheRoot(game, "outer")->AddControl(inner);
                 game.GetHUD()->AddForm(inner);
                 game.Step();
             }},
            {"an object with a body removed from its layer but still held",
             [](TestGame& game, HeldObjects& held) {
                 GameObject* object = AddBodyObject(game, "leaving", 0.0f);
                 held.emplace_back(object);
                 game.Step();
                 game.GetCurrentLevel()->GetLayer(1)->RemoveGameObject(object);
                 game.Step();
             }},
            {"the listening camera removed from its layer but still held",
             [](TestGame& game, HeldObjects& held) {
                 Marrowgate::Camera* camera = ListenerInLayer(game);
                 held.emplace_back(camera);
                 game.GetCurrentLevel()->GetLayer(0)->RemoveGameObject(camera);
                 game.Step();
             }},
            {"a camera in no viewport, the sound listener",
             [](TestGame& game, HeldObjects&) { ListenerInLayer(game); }},
            {"a sound that is not playing",
             [](TestGame& game, HeldObjects&) {
                 auto* sound = new Marrowgate::Sound(WriteQuietWave(), 1, 1.0f, false, 0.0f, true);
                 sound->SetName("quiet");
                 game.GetCurrentLevel()->GetLayer(0)->AddGameObject(sound);
                 game.Step();
             }},
            {"a joint between bodies whose objects left the level",
             [](TestGame& game, HeldObjects&) {
                 GameObject* a = AddBodyObject(game, "a", 0.0f);
                 GameObject* b = AddBodyObject(game, "b", 10.0f);
                 game.Step();
                 game.GetPhysicsEngine()->AddJoint(a->GetPhysicsId() - 1, b->GetPhysicsId() - 1,
                                                   new Physics2D::JointNail(Math::Point2D(5.0f, 0.0f),
                                                                            Math::Vector2D(1.0f, 0.0f), 0.5f, 0.1f,
                                                                            2.0f, 0.2f));
                 game.Step();
                 game.GetCurrentLevel()->GetLayer(1)->RemoveGameObject(a);
                 game.GetCurrentLevel()->GetLayer(1)->RemoveGameObject(b);
                 game.Step();
             }},
        };
    }

    // A level the factory made beside the game's, which the program keeps.
    Marrowgate::Level* OtherLevel(HeldObjects& held)
    {
        TestFactory factory;
        Marrowgate::Level* level = factory.CreateLevel(1);
        held.emplace_back(level);
        return level;
    }

    // Another level whose layers have run once: its objects have joined them.
    Marrowgate::Level* OtherLevelUpdated(HeldObjects& held)
    {
        Marrowgate::Level* level = OtherLevel(held);
        for (uint32_t l = 0; l < level->GetLayersCount(); ++l)
            level->GetLayer(l)->Update(0.0f);
        return level;
    }

    Marrowgate::Camera* CameraOf(Marrowgate::Level* level) { return level->GetViewport(0)->GetCamera(); }

    // An object without a body that has joined layer 1.
    GameObject* PlainObjectInLayer(TestGame& game, const char* name)
    {
        auto* object = new GameObject();
        object->SetName(name);
        game.GetCurrentLevel()->GetLayer(1)->AddGameObject(object);
        game.Step();
        return object;
    }

    Marrowgate::Camera* CameraInNoLayer(HeldObjects& held)
    {
        auto* camera = new Marrowgate::Camera(50.0f);
        camera->SetName("nowhere");
        held.emplace_back(camera);
        return camera;
    }

    // A camera that has joined a layer of no level, which the program keeps.
    Marrowgate::Camera* CameraInALoneLayer(HeldObjects& held)
    {
        auto* lone = new Marrowgate::Layer(0.0f);
        held.emplace_back(lone);
        auto* camera = new Marrowgate::Camera(50.0f);
        camera->SetName("lone");
        lone->AddGameObject(camera);
        lone->Update(0.0f);
        return camera;
    }

    // An object the program made and keeps, in no layer.
    GameObject* HeldObject(HeldObjects& held, const char* name)
    {
        auto* object = new GameObject();
        object->SetName(name);
        held.emplace_back(object);
        return object;
    }

    // An object that was in layer 1 and has left it, which the program keeps.
    GameObject* ObjectTakenOut(TestGame& game, HeldObjects& held, const char* name)
    {
        GameObject* object = PlainObjectInLayer(game, name);
        held.emplace_back(object);
        game.GetCurrentLevel()->GetLayer(1)->RemoveGameObject(object);
        game.Step();
        return object;
    }

    // A game object whose record holds the record of an object it manages,
    // which its script runs with: the object it manages from its making, a
    // loaded one as well.
    class Keeper : public GameObject
    {
    public:
        Keeper() : kept(new GameObject()) { AddManagedObject(kept, "kept"); }
        static Core::Object* Create() { return new Keeper(); }
        const char* GetClassName() const override { return "GameTest::Keeper"; }

        // Starts the script of the resource tree that file names.
        void StartScriptOf(const std::string& fileName)
        {
            SetScriptName(fileName.c_str());
            hasScript = 1;
            StartScript(false);
            ASSERT_TRUE(IsScriptRunning());
        }

        GameObject* kept;
    };

    const Core::ClassRegistrar keeperRegistrar("GameTest::Keeper", &Keeper::Create);

    // An object that, as its record is written, mounts an object the program
    // keeps on another object of the level.
    class RiderGiver : public GameObject
    {
    public:
        void Save(Core::File& file) override
        {
            GameObject::Save(file);
            if (target != nullptr)
                target->Mount(rider);
        }

        GameObject* target = nullptr;
        GameObject* rider = nullptr;
    };

    // The keepers' script, whose hooks do nothing: a file of the test's own
    // in the resource tree, where a loaded keeper finds it too.
    std::string KeeperScript() { return UniqueName("keeper") + ".lua"; }

    std::filesystem::path KeeperScriptPath()
    {
        return std::filesystem::path(PAL::ToHostPath(Marrowgate::Game::GetDirectory().c_str())) / "Resources" /
               "Scripts" / KeeperScript();
    }

    // A keeper in layer 1; before its script starts, the program may hand
    // it more.
    Keeper* KeeperInLayer(TestGame& game, const std::function<void(Keeper&)>& beforeTheStart = {})
    {
        const std::string text = "function Constructor() end function Update() end function OnStart() end "
                                 "function OnEnd() end function Save() end function Load() end\n";
        std::filesystem::create_directories(KeeperScriptPath().parent_path());
        WriteBytes(KeeperScriptPath(), std::vector<char>(text.begin(), text.end()));
        auto* keeper = new Keeper();
        keeper->SetName("keeper");
        game.GetCurrentLevel()->GetLayer(1)->AddGameObject(keeper);
        if (beforeTheStart)
            beforeTheStart(*keeper);
        keeper->StartScriptOf(KeeperScript());
        game.Step();
        return keeper;
    }

    // Scripts of the scenes' own holders, beside the keepers' script;
    // removed with the test.
    std::vector<std::filesystem::path>& SceneScripts()
    {
        static std::vector<std::filesystem::path> paths;
        return paths;
    }

    std::string SceneScript(const char* stem, const std::string& constructor)
    {
        const std::string name = UniqueName(stem) + "_" + std::to_string(SceneScripts().size()) + ".lua";
        const std::string text = "function Constructor() " + constructor +
                                 " end function Update() end function OnStart() end function OnEnd() end function OnClone() end "
                                 "function Save() end function Load() end "
                                 "function GetPositionAndDirection() return CreatePoint(), CreateVector() end\n";
        const std::filesystem::path path = KeeperScriptPath().parent_path() / name;
        std::filesystem::create_directories(path.parent_path());
        WriteBytes(path, std::vector<char>(text.begin(), text.end()));
        SceneScripts().push_back(path);
        return name;
    }

    // The level runs a script whose start hands it a copy of its camera.
    Marrowgate::Level* LevelManagingACopy(TestGame& game)
    {
        Marrowgate::Level* level = game.GetCurrentLevel();
        level->SetScriptFileName(
            SceneScript("level", "self:AddManagedObject(self:GetGameObjectsByName('camera')[1]:Clone(), 'copy')")
                .c_str());
        level->RunScript();
        game.Step();
        return level;
    }

    // The level runs a script whose start hands it what constructor makes.
    void LevelRunning(TestGame& game, const std::string& constructor)
    {
        Marrowgate::Level* level = game.GetCurrentLevel();
        level->SetScriptFileName(SceneScript("level", constructor).c_str());
        level->RunScript();
        game.Step();
    }

    // A particle system of the level whose emitter runs a script; before
    // the script starts, the program may hand the emitter more.
    Marrowgate::ParticleEmitter* EmitterRunning(
        TestGame& game, const std::string& constructor,
        const std::function<void(Marrowgate::ParticleEmitter&)>& beforeTheStart = {})
    {
        auto* system = new Marrowgate::ParticleSystem(
            Marrowgate::Game::GetDirectory() + "\\Resources\\ParticleSystems\\EXPLOSION.png", 4, 8.0f,
            Math::Vector2D(0.0f, -1.0f));
        system->SetName("system");
        game.GetCurrentLevel()->GetLayer(1)->AddGameObject(system);
        game.Step();
        Marrowgate::ParticleEmitter* emitter = system->GetEmitter();
        if (beforeTheStart)
            beforeTheStart(*emitter);
        emitter->SetScriptName(SceneScript("emitter", constructor).c_str());
        emitter->RunScript();
        game.Step();
        return emitter;
    }

    // Holders whose managed objects are the ones their scripts' start made,
    // which a load makes again: each save loads whole.
    std::vector<SavedScene> HoldersAsTheirScriptsMadeThem()
    {
        return {
            {"an object of the level managing the object its class made",
             [](TestGame& game, HeldObjects&) { KeeperInLayer(game); }},
            {"a level managing the copy its script's start made",
             [](TestGame& game, HeldObjects&) { LevelManagingACopy(game); }},
            {"an emitter managing the copy of itself its script's start made",
             [](TestGame& game, HeldObjects&) { EmitterRunning(game, "self:AddManagedObject(self:Clone(), 'copy')"); }},
            {"a level managing the camera of its layer its script's start found",
             [](TestGame& game, HeldObjects&) {
                 LevelRunning(game, "self:AddManagedObject(self:GetGameObjectsByName('camera')[1], 'camera')");
             }},
            {"a level managing the copy of a particle system with a scripted emitter its script's start made",
             [](TestGame& game, HeldObjects&) {
                 EmitterRunning(game, "");
                 LevelRunning(game, "self:AddManagedObject(self:GetGameObjectsByName('system')[1]:Clone(), 'copy')");
             }},
        };
    }

    // Scenes whose loaded game would lack a part the save wrote, or hold a
    // camera its level does not: each save is refused.
    std::vector<SavedScene> ScenesThatLoseAPart()
    {
        return {
            {"a viewport looking through a camera queued in another level's layer",
             [](TestGame& game, HeldObjects& held) {
                 game.GetCurrentLevel()->GetViewport(0)->SetCamera(CameraOf(OtherLevel(held)));
             }},
            {"a viewport looking through a camera committed to another level's layer",
             [](TestGame& game, HeldObjects& held) {
                 Marrowgate::Level* other = OtherLevel(held);
                 other->GetLayer(2)->Update(0.0f);
                 game.GetCurrentLevel()->GetViewport(0)->SetCamera(CameraOf(other));
             }},
            {"the listener a camera of another level",
             [](TestGame&, HeldObjects& held) { CameraOf(OtherLevel(held))->MakeActiveListener(); }},
            {"a viewport looking through a camera in no layer",
             [](TestGame& game, HeldObjects& held) {
                 game.GetCurrentLevel()->GetViewport(0)->SetCamera(CameraInNoLayer(held));
             }},
            {"a viewport looking through a camera in no layer that an object of the level holds",
             [](TestGame& game, HeldObjects& held) {
                 auto* holder = new ObjectHolder();
                 holder->named = CameraInNoLayer(held);
                 game.GetCurrentLevel()->GetLayer(1)->AddGameObject(holder);
                 game.GetCurrentLevel()->GetViewport(0)->SetCamera(static_cast<Marrowgate::Camera*>(holder->named));
             }},
            {"the listener a camera in no layer",
             [](TestGame&, HeldObjects& held) { CameraInNoLayer(held)->MakeActiveListener(); }},
            {"the viewport's camera removed from its layer before the next frame",
             [](TestGame& game, HeldObjects&) {
                 game.GetCurrentLevel()->GetLayer(2)->RemoveGameObject(Find(game, "camera"));
             }},
            {"the viewport's camera destroyed before the next frame",
             [](TestGame& game, HeldObjects&) { Find(game, "camera")->Destroy(); }},
            {"an object of the level riding on a camera of another level",
             [](TestGame& game, HeldObjects& held) {
                 Marrowgate::Level* other = OtherLevelUpdated(held);
                 CameraOf(other)->Mount(PlainObjectInLayer(game, "rider"));
             }},
            {"a camera of another level riding on an object of the level",
             [](TestGame& game, HeldObjects& held) {
                 Marrowgate::Level* other = OtherLevelUpdated(held);
                 PlainObjectInLayer(game, "carrier")->Mount(CameraOf(other));
             }},
            {"the listener removed from its layer before the next frame",
             [](TestGame& game, HeldObjects&) {
                 game.GetCurrentLevel()->GetLayer(0)->RemoveGameObject(ListenerInLayer(game));
             }},
            {"an object of the level carrying an object the program made and keeps",
             [](TestGame& game, HeldObjects& held) {
                 PlainObjectInLayer(game, "carrier")->Mount(HeldObject(held, "rider"));
             }},
            {"an object of the level riding on an object the program made and keeps",
             [](TestGame& game, HeldObjects& held) {
                 HeldObject(held, "carrier")->Mount(PlainObjectInLayer(game, "rider"));
             }},
            {"the game's first frame, an object queued for its layer carrying an object the program keeps",
             [](TestGame& game, HeldObjects& held) {
                 auto* carrier = new GameObject();
                 game.GetCurrentLevel()->GetLayer(1)->AddGameObject(carrier);
                 carrier->Mount(HeldObject(held, "rider"));
             },
             true},
            {"an object of the level carrying an object taken out of its layer and kept",
             [](TestGame& game, HeldObjects& held) {
                 GameObject* rider = ObjectTakenOut(game, held, "rider");
                 PlainObjectInLayer(game, "carrier")->Mount(rider);
             }},
            {"an object of the level riding on an object taken out of its layer and kept",
             [](TestGame& game, HeldObjects& held) {
                 GameObject* carrier = ObjectTakenOut(game, held, "carrier");
                 carrier->Mount(PlainObjectInLayer(game, "rider"));
             }},
            {"an object of the level riding on a camera in a layer of no level",
             [](TestGame& game, HeldObjects& held) {
                 CameraInALoneLayer(held)->Mount(PlainObjectInLayer(game, "rider"));
             }},
            {"a viewport looking through a camera in a layer of no level",
             [](TestGame& game, HeldObjects& held) {
                 game.GetCurrentLevel()->GetViewport(0)->SetCamera(CameraInALoneLayer(held));
             }},
            {"the listener a camera in a layer of no level",
             [](TestGame&, HeldObjects& held) { CameraInALoneLayer(held)->MakeActiveListener(); }},
            {"a rider of the level made transient once mounted",
             [](TestGame& game, HeldObjects&) {
                 GameObject* rider = PlainObjectInLayer(game, "rider");
                 PlainObjectInLayer(game, "carrier")->Mount(rider);
                 rider->SetTransient(true);
             }},
            {"a viewport looking through its camera made transient",
             [](TestGame& game, HeldObjects&) { Find(game, "camera")->SetTransient(true); }},
            {"a joint holding a body the physics engine does not",
             [](TestGame& game, HeldObjects&) {
                 GameObject* a = AddBodyObject(game, "a", 0.0f);
                 game.Step();
                 Core::SmartPtr<Physics2D::Joint> joint = game.GetPhysicsEngine()->AddJoint(
                     a->GetPhysicsId(), 0,
                     new Physics2D::JointNail(Math::Point2D(5.0f, 0.0f), Math::Vector2D(1.0f, 0.0f), 0.5f, 0.1f,
                                              2.0f, 0.2f));
                 ASSERT_NE(joint, nullptr);
                 joint->SetBody2(new Physics2D::RigidBody(
                     Physics2D::MassProperties(1.0f, 1.0f, Math::Point2D(0.0f, 0.0f)), 0, nullptr, nullptr, nullptr));
             }},
            {"an object of the level handed a managed object after its script started",
             [](TestGame& game, HeldObjects&) { KeeperInLayer(game)->AddManagedObject(new GameObject(), "more"); }},
            {"a level handed a managed object after its script started",
             [](TestGame& game, HeldObjects&) { LevelManagingACopy(game)->AddManagedObject(new GameObject(), "more"); }},
            {"a level whose script was started a second time",
             [](TestGame& game, HeldObjects&) { LevelManagingACopy(game)->RunScript(); }},
            {"an object of the level handed a managed object by the program before its script started",
             [](TestGame& game, HeldObjects&) {
                 KeeperInLayer(game, [](Keeper& keeper) { keeper.AddManagedObject(new GameObject(), "early"); });
             }},
            {"an object of the level handed a managed object by the level's script before its own started",
             [](TestGame& game, HeldObjects&) {
                 KeeperInLayer(game, [&game](Keeper&) {
                     game.Step();
                     LevelRunning(game, "self:GetGameObjectsByName('keeper')[1]:AddManagedObject("
                                        "self:GetGameObjectsByName('camera')[1]:Clone(), 'early')");
                 });
             }},
            {"a level handed a managed object before its script started",
             [](TestGame& game, HeldObjects&) {
                 game.GetCurrentLevel()->AddManagedObject(new GameObject(), "early");
                 LevelRunning(game, "");
             }},
            {"an emitter handed a managed object before its script started",
             [](TestGame& game, HeldObjects&) {
                 EmitterRunning(game, "", [](Marrowgate::ParticleEmitter& emitter) {
                     emitter.AddManagedObject(emitter.Clone(), "early");
                 });
             }},
            {"an emitter whose script, started a second time, copied it",
             [](TestGame& game, HeldObjects&) {
                 Marrowgate::ParticleEmitter* emitter = EmitterRunning(game, "");
                 emitter->SetScriptName(SceneScript("emitter", "self:AddManagedObject(self:Clone(), 'copy')").c_str());
                 emitter->RunScript();
                 game.Step();
             }},
            {"an emitter handed a managed object after its script started",
             [](TestGame& game, HeldObjects&) {
                 Marrowgate::ParticleEmitter* emitter = EmitterRunning(game, "");
                 emitter->AddManagedObject(emitter->Clone(), "more");
             }},
            {"an object managed by an object of the level carrying an object the program keeps",
             [](TestGame& game, HeldObjects& held) { KeeperInLayer(game)->kept->Mount(HeldObject(held, "rider")); }},
            {"an object managed by an object of the level and in the level, carrying an object of the level",
             [](TestGame& game, HeldObjects&) {
                 Keeper* keeper = KeeperInLayer(game);
                 // Named to come before its keeper in the layer's record.
                 keeper->kept->SetName("a kept one");
                 game.GetCurrentLevel()->GetLayer(1)->AddGameObject(keeper->kept);
                 keeper->kept->Mount(PlainObjectInLayer(game, "rider"));
             }},
        };
    }

    // Holders whose managed objects a load makes anew while a layer holds
    // them as well: loaded, the layer's record and the holder's would each
    // bring one back, so each save is refused. (Written as an older engine
    // wrote them, such saves load, with the object twice.)
    std::vector<SavedScene> ManagedObjectsALayerAlsoHolds()
    {
        return {
            {"an object of the level managing the object its class made, which a layer holds too",
             [](TestGame& game, HeldObjects&) {
                 Keeper* keeper = KeeperInLayer(game);
                 keeper->kept->SetName("kept");
                 game.GetCurrentLevel()->GetLayer(1)->AddGameObject(keeper->kept);
             }},
            {"an object of the level managing the object its class made, which a layer holds and is letting go",
             [](TestGame& game, HeldObjects&) {
                 Keeper* keeper = KeeperInLayer(game);
                 game.GetCurrentLevel()->GetLayer(1)->AddGameObject(keeper->kept);
                 game.Step();
                 keeper->kept->Destroy();
             }},
            {"a level managing a copy its script's start made and put in a layer",
             [](TestGame& game, HeldObjects&) {
                 LevelRunning(game, "local copy = self:GetGameObjectsByName('camera')[1]:Clone() "
                                    "copy:SetName('copy') self:GetLayer(1):AddGameObject(copy) "
                                    "self:AddManagedObject(copy, 'copy')");
             }},
        };
    }

    // Scripts run (a keeper's), in the saving process and a fresh one.
    class UnusualPlacesTest : public ScriptedScenesFixture
    {
    protected:
        void TearDown() override
        {
            std::filesystem::remove(QuietWavePath());
            std::filesystem::remove(KeeperScriptPath());
            for (const std::filesystem::path& path : SceneScripts())
                std::filesystem::remove(path);
            SceneScripts().clear();
            ScriptedScenesFixture::TearDown();
        }
    };

    TEST_F(UnusualPlacesTest, EachSceneSavedLoadsAsItWasSaved)
    {
        CheckEachScene(UnusualPlaces(), LoadedAsSaved);
    }

    TEST_F(UnusualPlacesTest, EachHolderWithTheManagedObjectsItsScriptMadeLoadsAsItWasSaved)
    {
        CheckEachScene(HoldersAsTheirScriptsMadeThem(), LoadedAsSaved);
    }

    TEST_F(UnusualPlacesTest, EachSceneThatWouldLoseAPartIsRefusedWhenLoaded)
    {
        CheckEachScene(ScenesThatLoseAPart(), RefusedWhole, {}, SaveWriter::Record);
    }

    // Each scene whose save would be refused, asked to save over an earlier
    // save of its game, and asked with no file at the name: the game writes
    // nothing, says so on the error stream, and runs on unchanged; the file
    // at the name is the earlier save, byte for byte, and it loads.
    TEST_F(UnusualPlacesTest, EachSceneThatWouldLoseAPartLeavesTheFileAtItsNameAsItWas)
    {
        std::vector<SavedScene> scenes = ScenesThatLoseAPart();
        const std::vector<SavedScene> twice = ManagedObjectsALayerAlsoHolds();
        scenes.insert(scenes.end(), twice.begin(), twice.end());
        CheckEachSceneLeavesTheFileAsItWas(scenes);
    }

    // The objects' records run code of their own while the game is written:
    // a link one of them makes then, to an object written later, is in the
    // file as surely as one made before.
    TEST_F(UnusualPlacesTest, AGameThatTakesOnALinkWhileItIsWrittenIsNotSaved)
    {
        const std::string saveName = saveStem + "_giver";
        saves.push_back(saveName);
        TestFactory factory;
        TestGame game(&factory);
        HeldObjects held;
        game.Start();
        game.SaveGame(saveName.c_str());
        game.Step();
        const std::vector<char> earlier = ReadBytes(SavesFolder() / saveName);
        ASSERT_FALSE(earlier.empty());
        auto* giver = new RiderGiver();
        // Named to be written before the object it gives a rider.
        giver->SetName("a giver");
        game.GetCurrentLevel()->GetLayer(1)->AddGameObject(giver);
        giver->target = PlainObjectInLayer(game, "target");
        giver->rider = HeldObject(held, "rider");

        game.SaveGame(saveName.c_str());
        ::testing::internal::CaptureStderr();
        game.Step();
        const std::string said = ::testing::internal::GetCapturedStderr();
        EXPECT_NE(said.find("not written: an object rides on or carries an object its level does not save"),
                  std::string::npos)
            << said;
        EXPECT_EQ(ReadBytes(SavesFolder() / saveName), earlier);
        // Such a file, written, is refused by the load.
        giver->target->UnMount(giver->rider);
        EXPECT_FALSE(LoadSavedBytes(game, SavedBytes(game)));
        game.Shutdown();
    }
}
