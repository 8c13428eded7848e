// Saved games with damaged or unusual records: each is either refused, the
// running game left as it was, or taken as a game whose save, made at once,
// gives the same bytes back, and that save loads in a fresh process too.

#include "game_test_fixture.h"
#include "saved_game_support.h"
#include "script_test_support.h"

#include "Core_ClassRegistrar.h"
#include "Core_File.h"
#include "Marrowgate_Jukebox.h"
#include "PAL_FileSystem.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace
{
    using namespace GameTest;
    using Marrowgate::GameObject;

    // A registered kind whose constructor hands it a managed object: a load
    // makes it with that object, whatever the record says.
    class OddManagedHolder : public GameObject
    {
    public:
        OddManagedHolder() { AddManagedObject(new GameObject(), "kept"); }
        static Core::Object* Create() { return new OddManagedHolder(); }
        const char* GetClassName() const override { return "GameTest::OddManagedHolder"; }

        void NameScript(const std::string& script, bool start)
        {
            hasScript = 1;
            SetScriptName(script.c_str());
            if (start)
                StartScript(false);
        }
        bool RunsItsScript() const { return IsScriptRunning(); }
    };

    const Core::ClassRegistrar oddManagedHolderRegistrar("GameTest::OddManagedHolder", &OddManagedHolder::Create);

    // A registered kind whose record ends in a mark, so that a test finds
    // where the record ends in the bytes.
    class MarkedObject : public GameObject
    {
    public:
        static constexpr uint32_t Mark = 0x4d41524bu;
        static Core::Object* Create() { return new MarkedObject(); }
        const char* GetClassName() const override { return "GameTest::MarkedObject"; }
        void Save(Core::File& file) override
        {
            GameObject::Save(file);
            file.WriteValue(Mark);
        }
        void Load(Core::File& file) override
        {
            GameObject::Load(file);
            uint32_t mark = 0;
            if (!file.ReadValue(mark) || mark != Mark)
                file.SetReadError();
        }
    };

    const Core::ClassRegistrar markedObjectRegistrar("GameTest::MarkedObject", &MarkedObject::Create);

    using OddBytes = std::vector<uint8_t>;

    // A string as the records write it: its length, then its bytes.
    OddBytes OddStringRecord(const std::string& text)
    {
        Core::MemoryFile file;
        Core::WriteString(file, Core::String(text));
        return OddBytes(file.GetData(), file.GetData() + file.GetSize());
    }

    // The place of the first `what` at or after `from`; the end when none.
    std::size_t FindOddBytes(const OddBytes& bytes, const OddBytes& what, std::size_t from = 0)
    {
        const auto at = std::search(bytes.begin() + static_cast<std::ptrdiff_t>(from), bytes.end(), what.begin(),
                                    what.end());
        return static_cast<std::size_t>(at - bytes.begin());
    }

    void PutOddCount(OddBytes& bytes, std::size_t at, uint32_t count)
    {
        std::memcpy(bytes.data() + at, &count, sizeof count);
    }

    uint32_t OddCountAt(const OddBytes& bytes, std::size_t at)
    {
        uint32_t count = 0;
        std::memcpy(&count, bytes.data() + at, sizeof count);
        return count;
    }

    // The running game as the game's save writes it; empty when the save
    // refuses it.
    OddBytes OddCheckedSave(TestGame& game)
    {
        Core::MemoryFile file;
        game.Save(file);
        if (file.IsWriteRefused() || game.SaveRefusal() != nullptr)
            return {};
        return OddBytes(file.GetData(), file.GetData() + file.GetSize());
    }

    // Scripts of the rows; removed with the test.
    std::vector<std::filesystem::path>& OddScripts()
    {
        static std::vector<std::filesystem::path> paths;
        return paths;
    }

    std::filesystem::path OddScriptPath(const std::string& name)
    {
        return std::filesystem::path(PAL::ToHostPath(Marrowgate::Game::GetDirectory().c_str())) / "Resources" /
               "Scripts" / name;
    }

    std::string WriteOddScript()
    {
        const std::string name = UniqueName("odd") + "_" + std::to_string(OddScripts().size()) + ".lua";
        const std::string text = "function Constructor() end function Update() end function OnStart() end "
                                 "function OnEnd() end function Save() end function Load() end\n";
        const std::filesystem::path path = OddScriptPath(name);
        std::filesystem::create_directories(path.parent_path());
        WriteBytes(path, std::vector<char>(text.begin(), text.end()));
        OddScripts().push_back(path);
        return name;
    }

    // A holder of a managed object its class made, in layer 1, naming the
    // script given, started or not.
    OddManagedHolder* AddOddHolder(TestGame& game, const std::string& script, bool start)
    {
        auto* holder = new OddManagedHolder();
        holder->SetName("odd holder");
        holder->NameScript(script, start);
        game.GetCurrentLevel()->GetLayer(1)->AddGameObject(holder);
        game.Step();
        return holder;
    }

    // The started flag of the record of the object whose script is named,
    // set: it follows the script's name and the cloned flag.
    OddBytes WithOddStartedFlag(OddBytes bytes, const std::string& script)
    {
        const std::size_t at = FindOddBytes(bytes, OddStringRecord(script));
        if (at == bytes.size())
            return {};
        bytes[at + 4 + script.size() + 1] = 1;
        return bytes;
    }

    // The name index of the layer files the object named `name` (the last
    // name of its layer, the last object to join it) under that name with
    // none: its record moves to the layer's list of objects, where the
    // object's back-reference was.
    OddBytes WithoutOddIndexEntryOf(const OddBytes& bytes, const std::string& name, const char* className)
    {
        const std::size_t entry = FindOddBytes(bytes, OddStringRecord(name));
        const std::size_t fullStart = entry + 4 + name.size() + 4;
        if (entry == bytes.size() || OddCountAt(bytes, fullStart - 4) != 1)
            return {};
        Core::MemoryFile markFile;
        markFile.WriteValue(MarkedObject::Mark);
        const OddBytes mark(markFile.GetData(), markFile.GetData() + markFile.GetSize());
        const std::size_t fullEnd = FindOddBytes(bytes, mark, fullStart) + mark.size();
        const std::size_t headerSize = 1 + 4 + std::strlen(className) + 4;
        const OddBytes header(bytes.begin() + static_cast<std::ptrdiff_t>(fullStart),
                           bytes.begin() + static_cast<std::ptrdiff_t>(fullStart + headerSize));
        const std::size_t backAt = FindOddBytes(bytes, header, fullEnd);
        if (fullEnd > bytes.size() || backAt == bytes.size())
            return {};
        auto part = [&bytes](std::size_t from, std::size_t to) {
            return OddBytes(bytes.begin() + static_cast<std::ptrdiff_t>(from),
                         bytes.begin() + static_cast<std::ptrdiff_t>(to));
        };
        OddBytes edited = part(0, fullStart);
        PutOddCount(edited, fullStart - 4, 0);
        for (const OddBytes& piece : {part(fullEnd, backAt), part(fullStart, fullEnd), part(backAt + headerSize, bytes.size())})
            edited.insert(edited.end(), piece.begin(), piece.end());
        return edited;
    }

    // A started game after its first frame, arranged as the row says; the
    // bytes of its save as the row leaves them, none when arranging failed.
    using OddRecord = std::function<OddBytes(TestGame&, lua_State*)>;

    struct OddRow
    {
        const char* what;
        OddRecord make;
        const char* verdict;
    };

    std::vector<OddRow> OddRows()
    {
        return {
            {"an object's record says its script started, where no script runs after the read, while its class "
             "holds a managed object",
             [](TestGame& game, lua_State*) {
                 const std::string absent = UniqueName("absent") + ".lua";
                 AddOddHolder(game, absent, false);
                 return WithOddStartedFlag(OddCheckedSave(game), absent);
             },
             RefusedWhole},
            {"an object whose started script holds a managed object, the script's file gone before the load",
             [](TestGame& game, lua_State*) {
                 const std::string script = WriteOddScript();
                 if (!AddOddHolder(game, script, true)->RunsItsScript())
                     return OddBytes();
                 OddBytes bytes = OddCheckedSave(game);
                 std::filesystem::remove(OddScriptPath(script));
                 return bytes;
             },
             RefusedWhole},
            {"a level script name with a zero byte, set by a script",
             [](TestGame& game, lua_State* state) {
                 ScriptSupport::SetGlobal(state, "level", game.GetCurrentLevel());
                 if (!ScriptSupport::RunChunk(state, "level:SetScript('odd\\0name.lua') level:RunScript()").empty())
                     return OddBytes();
                 return OddCheckedSave(game);
             },
             LoadedAsSaved},
            {"a level's jukebox with no playlist",
             [](TestGame& game, lua_State*) {
                 game.GetCurrentLevel()->SetJukeBox(new Marrowgate::JukeBox());
                 return OddCheckedSave(game);
             },
             LoadedAsSaved},
            {"a layer's name index that files an object under another name",
             [](TestGame& game, lua_State*) {
                 auto* object = new GameObject();
                 object->SetName("oddname7");
                 game.GetCurrentLevel()->GetLayer(1)->AddGameObject(object);
                 game.Step();
                 OddBytes bytes = OddCheckedSave(game);
                 // The index's entry comes first.
                 const std::size_t at = FindOddBytes(bytes, OddStringRecord("oddname7"));
                 if (at == bytes.size())
                     return OddBytes();
                 bytes[at + 4 + 7] = '8';
                 return bytes;
             },
             RefusedWhole},
            {"a layer's name index that misses one of its objects",
             [](TestGame& game, lua_State*) {
                 auto* object = new MarkedObject();
                 object->SetName("zz_unindexed");
                 game.GetCurrentLevel()->GetLayer(1)->AddGameObject(object);
                 game.Step();
                 return WithoutOddIndexEntryOf(OddCheckedSave(game), "zz_unindexed", object->GetClassName());
             },
             RefusedWhole},
        };
    }

    class OddRecordsTest : public ScriptedScenesFixture
    {
    protected:
        void TearDown() override
        {
            ScriptedScenesFixture::TearDown();
            for (const std::filesystem::path& script : OddScripts())
                std::filesystem::remove(script);
            OddScripts().clear();
        }

        // A running game loads the bytes: a refusal leaves it as it was; a
        // game taken is saved at once, to the same bytes, into saveName.
        std::string JudgeOddRecord(const OddBytes& bytes, const std::string& saveName)
        {
            TestFactory factory;
            TestGame game(&factory);
            game.Start();
            game.Step();
            const std::string before = GameFingerprint(game);
            std::string verdict;
            if (!LoadSavedBytes(game, bytes))
            {
                verdict = GameFingerprint(game) == before ? RefusedWhole : "refused, the running game changed";
            }
            else
            {
                saves.push_back(saveName);
                game.SaveGame(saveName.c_str());
                game.Step();
                const OddBytes saved = SaveFileBytes(saveName);
                verdict = saved.empty()       ? "taken, then its save refused"
                          : saved == bytes    ? LoadedAsSaved
                                              : "taken, then saved to other bytes";
            }
            game.Shutdown();
            return verdict;
        }
    };

    TEST_F(OddRecordsTest, EachIsRefusedWholeOrTakenAsItsOwnSaveWritesIt)
    {
        if (const char* role = TestSupport::ChildRole())
            TestSupport::EndChild(JudgeEachInAFreshGame(role, {}));
        std::string freshNames;
        std::string freshVerdicts;
        const std::vector<OddRow> rows = OddRows();
        for (std::size_t i = 0; i < rows.size(); ++i)
        {
            SCOPED_TRACE(rows[i].what);
            OddBytes bytes;
            {
                TestFactory factory;
                TestGame game(&factory);
                game.Start();
                game.Step();
                bytes = rows[i].make(game, master);
                game.Shutdown();
            }
            ASSERT_FALSE(bytes.empty()) << "the row's record could not be made";
            const std::string saveName = saveStem + "_" + std::to_string(i);
            EXPECT_EQ(JudgeOddRecord(bytes, saveName), rows[i].verdict);
            if (std::string(rows[i].verdict) == LoadedAsSaved)
            {
                freshNames += saveName + "\n";
                freshVerdicts += std::string(LoadedAsSaved) + "\n";
            }
        }
        EXPECT_EQ(TestSupport::RunChild(freshNames), freshVerdicts) << "in a fresh process, a line a taken row";
    }
}
