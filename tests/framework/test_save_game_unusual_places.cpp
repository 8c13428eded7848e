// Saved games of scenes that each hold one kind of object where a running
// game allows it but a level seldom has it: a GUI form or control the
// program holds outside the GUI root, a control without a parent, an object
// that left its layer but is still held, a camera no viewport draws
// through, a sound that is not playing, a joint between bodies whose
// objects have left. Every save the engine writes loads whole or is refused:
// each scene is saved to a file, the program lets go of what it held, the
// file is loaded and run, and the loaded game is the saved one (saved again,
// it writes the same bytes). A scene whose game would come back without a
// part of it (a viewport looking through a camera of another level or of no
// layer, a listener no layer holds, a camera leaving its layer, an object
// riding on or carrying an object of another level) is refused, the running
// game left as it was. Each save is loaded both in the process that saved it
// and in a fresh one.

#include "game_test_fixture.h"
#include "saved_game_support.h"

#include "Core_File.h"
#include "Gui_Button.h"
#include "Gui_Form.h"
#include "Gui_HUD.h"
#include "Marrowgate_Sound.h"
#include "Physics_JointNail.h"
#include "Physics_MassProperties.h"
#include "Physics_PhysicsEngine.h"

#include <cstring>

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
        };
    }

    class UnusualPlacesTest : public SavedScenesFixture
    {
    protected:
        void TearDown() override
        {
            SavedScenesFixture::TearDown();
            std::filesystem::remove(QuietWavePath());
        }
    };

    TEST_F(UnusualPlacesTest, EachSceneSavedLoadsAsItWasSaved)
    {
        CheckEachScene(UnusualPlaces(), LoadedAsSaved);
    }

    TEST_F(UnusualPlacesTest, EachSceneThatWouldLoseAPartIsRefused)
    {
        CheckEachScene(ScenesThatLoseAPart(), RefusedWhole);
    }
}
