#pragma once

// Saved games in memory for the framework's tests: the bytes a game saves,
// a load of such bytes, what a refused load must leave as it was, a kind of
// object whose record names one more object of the game, and scenes saved to
// files and loaded here and in a fresh process.

#include "game_test_fixture.h"

#include "ChildProcess.h"

#include "Collision_CollisionEngine.h"
#include "Core_ClassRegistrar.h"
#include "Core_File.h"
#include "Core_ProcessValue.h"
#include "Gui_HUD.h"
#include "Lua_ScriptEngine.h"
#include "PAL_Events.h"
#include "Physics_PhysicsEngine.h"

#include <lua.hpp>

#include <functional>
#include <sstream>
#include <string>
#include <string_view>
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
    // engines, the listener, the id counter, the title, the scene graph, the
    // GUI's forms and every process value.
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
        // What records set beside the game as they are read: every process
        // value.
        out << Core::ProcessValueSnapshot().Describe();
        for (const auto& control : game.GetHUD()->GetControls().Copy())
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

    // What the program holds besides the game while it is saved.
    using HeldObjects = std::vector<Core::SmartPtr<Core::Object>>;

    struct SavedScene
    {
        const char* scene;
        std::function<void(TestGame&, HeldObjects&)> arrange;
        // Saved in the game's first frame: asked before any frame has run.
        bool inTheFirstFrame = false;
    };

    // What is wrong with a loaded game, "" when nothing is.
    using LoadedGameCheck = std::function<std::string(TestGame&)>;

    // How a load of a scene's save ends.
    constexpr const char* LoadedAsSaved = "loaded as saved";
    constexpr const char* RefusedWhole = "refused, the running game as it was";

    // The bytes of a save in the saves folder, none when there is no file.
    inline std::vector<uint8_t> SaveFileBytes(const std::string& saveName)
    {
        const std::vector<char> file = ReadBytes(SavesFolder() / saveName);
        return std::vector<uint8_t>(file.begin(), file.end());
    }

    // Who writes a scene's save: the game, asked to save, or the record
    // writer straight into the file, as an engine that saved every game did.
    enum class SaveWriter
    {
        Game,
        Record,
    };

    // A started game, arranged as the scene says and saved to the file.
    inline std::vector<uint8_t> SaveScene(TestGame& game, const SavedScene& scene, const std::string& saveName,
                                          HeldObjects& held, SaveWriter writer = SaveWriter::Game)
    {
        game.Start();
        if (!scene.inTheFirstFrame)
            game.Step();
        scene.arrange(game, held);
        if (writer == SaveWriter::Game)
        {
            game.SaveGame(saveName.c_str());
        }
        else
        {
            const std::vector<uint8_t> record = SavedBytes(game);
            WriteBytes(SavesFolder() / saveName, std::vector<char>(record.begin(), record.end()));
        }
        game.Step();
        return SaveFileBytes(saveName);
    }

    // Loads the save into the running game and runs it: a loaded game passes
    // the check, runs a few frames, is loaded again and saved at once, which
    // must give the file's bytes back, and passes the check again; a refused
    // one must be left as it was.
    inline std::string JudgeSceneLoad(TestGame& game, const std::string& saveName, const LoadedGameCheck& check)
    {
        const std::vector<uint8_t> saved = SaveFileBytes(saveName);
        if (saved.empty())
            return "no save";
        Marrowgate::Level* running = game.GetCurrentLevel();
        const std::string before = GameFingerprint(game);
        game.LoadGame(saveName.c_str());
        game.Step();
        const bool loaded = game.GetCurrentLevel() != running;
        if (!loaded && GameFingerprint(game) != before)
            return "refused, the running game changed";
        if (const std::string wrong = loaded && check ? check(game) : ""; !wrong.empty())
            return "loaded, " + wrong;
        for (int frame = 0; frame < 3; ++frame)
            game.Step();
        if (!loaded)
            return RefusedWhole;
        if (!LoadSavedBytes(game, saved))
            return "loaded once, refused when loaded again";
        if (const std::string wrong = check ? check(game) : ""; !wrong.empty())
            return "loaded again, " + wrong;
        return SavedBytes(game) == saved ? LoadedAsSaved : "loaded, saved again otherwise";
    }

    // In a fresh process: for each save named, a line each, a game started
    // on its first level loads it; the verdicts, a line each.
    inline std::string JudgeEachInAFreshGame(const std::string& saveNames, const LoadedGameCheck& check)
    {
        std::istringstream names(saveNames);
        std::string verdicts;
        for (std::string saveName; std::getline(names, saveName);)
        {
            TestFactory factory;
            TestGame game(&factory);
            game.Start();
            game.Step();
            verdicts += JudgeSceneLoad(game, saveName, check) + "\n";
            game.Shutdown();
        }
        return verdicts;
    }

    // What a frame's update did to the game first, after the frame's save.
    inline std::string& FingerprintAfterTheSave()
    {
        static std::string fingerprint;
        return fingerprint;
    }

    // Scenes saved to files of the test's own, removed after it.
    class SavedScenesFixture : public GameFixture
    {
    protected:
        void TearDown() override
        {
            for (const std::string& save : saves)
                std::filesystem::remove(SavesFolder() / save);
        }

        // Each scene saved, loaded in this process and, with the others, in
        // a fresh one, whose role names the saves it loads; each load must
        // end as the verdict says. The program lets go of what it held before
        // a load that replaces the game, and keeps it while a refused load
        // leaves the game running on it.
        void CheckEachScene(const std::vector<SavedScene>& scenes, const char* verdict,
                            const LoadedGameCheck& check = {}, SaveWriter writer = SaveWriter::Game)
        {
            if (const char* role = TestSupport::ChildRole())
                TestSupport::EndChild(JudgeEachInAFreshGame(role, check));
            const bool replacesTheGame = std::string_view(verdict) == LoadedAsSaved;
            std::string saveNames;
            std::string verdicts;
            for (std::size_t i = 0; i < scenes.size(); ++i)
            {
                SCOPED_TRACE(scenes[i].scene);
                const std::string saveName = saveStem + "_" + std::to_string(i);
                saves.push_back(saveName);
                TestFactory factory;
                TestGame game(&factory);
                HeldObjects held;
                ASSERT_FALSE(SaveScene(game, scenes[i], saveName, held, writer).empty());
                if (replacesTheGame)
                    held.clear();
                EXPECT_EQ(JudgeSceneLoad(game, saveName, check), verdict) << "in the saving process";
                game.Shutdown();
                held.clear();
                saveNames += saveName + "\n";
                verdicts += std::string(verdict) + "\n";
            }
            EXPECT_EQ(TestSupport::RunChild(saveNames), verdicts) << "in a fresh process, a line a scene";
        }

        // Each scene, whose save is to be refused, asked to save over an
        // earlier save of its game and asked with no file at the name: the
        // game writes nothing, says so on the error stream, and runs on
        // unchanged; the file at the name is the earlier save, byte for
        // byte, and it loads.
        void CheckEachSceneLeavesTheFileAsItWas(const std::vector<SavedScene>& scenes)
        {
            for (std::size_t i = 0; i < scenes.size(); ++i)
            {
                for (const bool earlierSave : {true, false})
                {
                    SCOPED_TRACE(std::string(scenes[i].scene) + (earlierSave ? ", over an earlier save" : ", no file"));
                    const std::string saveName =
                        saveStem + "_" + std::to_string(i) + (earlierSave ? "_over" : "_new");
                    saves.push_back(saveName);
                    const std::filesystem::path path = SavesFolder() / saveName;
                    TestFactory factory;
                    TestGame game(&factory);
                    HeldObjects held;
                    game.Start();
                    if (earlierSave)
                    {
                        game.SaveGame(saveName.c_str());
                        game.Step();
                    }
                    else if (!scenes[i].inTheFirstFrame)
                    {
                        game.Step();
                    }
                    const std::vector<char> earlier = ReadBytes(path);
                    ASSERT_EQ(earlier.empty(), !earlierSave);
                    scenes[i].arrange(game, held);

                    const std::string before = GameFingerprint(game);
                    game.onUpdate = [](TestGame& running) {
                        if (FingerprintAfterTheSave().empty())
                            FingerprintAfterTheSave() = GameFingerprint(running);
                    };
                    FingerprintAfterTheSave().clear();
                    game.SaveGame(saveName.c_str());
                    ::testing::internal::CaptureStderr();
                    game.Step();
                    const std::string said = ::testing::internal::GetCapturedStderr();
                    game.onUpdate = nullptr;
                    EXPECT_NE(said.find("Saved game \"" + path.string() + "\" not written"), std::string::npos) << said;
                    EXPECT_EQ(FingerprintAfterTheSave(), before);
                    EXPECT_EQ(std::filesystem::exists(path), earlierSave);
                    EXPECT_EQ(ReadBytes(path), earlier);
                    if (earlierSave)
                    {
                        EXPECT_EQ(JudgeSceneLoad(game, saveName, {}), LoadedAsSaved);
                    }
                    game.Shutdown();
                }
            }
        }

        std::string saveStem = UniqueName("scene");
        std::vector<std::string> saves;
    };

    // Saved scenes whose holders run scripts: a master script state for the
    // test, in the saving process and a fresh one.
    class ScriptedScenesFixture : public SavedScenesFixture
    {
    protected:
        void SetUp() override
        {
            SavedScenesFixture::SetUp();
            if (IsSkipped())
                return;
            master = LuaScript::CreateMasterState();
            ASSERT_NE(master, nullptr);
            LuaScript::SetMasterState(master);
        }

        void TearDown() override
        {
            SavedScenesFixture::TearDown();
            LuaScript::SetMasterState(nullptr);
            if (master != nullptr)
                lua_close(master);
            master = nullptr;
            // A scene whose script file is missing shows the script error's
            // box and asks the quit, as the game's own missing script does:
            // taken here, it does not end the next test's frame loop.
            while (PAL::IsQuitPending())
                PAL::PumpMessages();
        }

        lua_State* master = nullptr;
    };
}
