// Saved games a load must refuse whole, and what a refused read leaves: a
// layer whose name index misses one of the objects it holds (loaded, that
// object would never be found by its name again) is refused, the running
// game as it was; a copy a loaded object's script made during a read that
// is then refused, placed nowhere, ends with the game that was read.

#include "saved_game_support.h"
#include "script_game_fixture.h"
#include "script_test_support.h"

#include "Lua_ScriptEngine.h"
#include "Marrowgate_Sprite.h"
#include "ObjectRecordBytes.h"

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

namespace
{
    using namespace GameTest;
    using namespace ScriptSupport;
    using SaveBytes = std::vector<uint8_t>;

    SaveBytes JoinedBytes(std::initializer_list<SaveBytes> parts)
    {
        SaveBytes joined;
        for (const SaveBytes& part : parts)
            joined.insert(joined.end(), part.begin(), part.end());
        return joined;
    }

    std::size_t FindBytes(const SaveBytes& bytes, const SaveBytes& pattern, std::size_t from = 0)
    {
        const auto at = std::search(bytes.begin() + static_cast<std::ptrdiff_t>(from), bytes.end(), pattern.begin(),
                                    pattern.end());
        return static_cast<std::size_t>(at - bytes.begin());
    }

    SaveBytes BytesBetween(const SaveBytes& bytes, std::size_t from, std::size_t to)
    {
        return SaveBytes(bytes.begin() + static_cast<std::ptrdiff_t>(from), bytes.begin() + static_cast<std::ptrdiff_t>(to));
    }

    // The name index entry of a plain object named objectName that holds it
    // alone: where it starts, and the object's reference as the stream
    // first writes it (its record follows).
    struct NameIndexEntry
    {
        std::size_t start = 0;
        SaveBytes reference;
    };

    NameIndexEntry FindNameIndexEntry(const SaveBytes& bytes, const std::string& objectName)
    {
        const SaveBytes head =
            TestRecords::Bytes().Str(objectName).U32(1).U8(1).Str("Marrowgate::GameObject").data;
        NameIndexEntry entry;
        entry.start = FindBytes(bytes, head);
        if (entry.start + head.size() + 4 > bytes.size())
            return NameIndexEntry{bytes.size(), {}};
        const std::size_t referenceStart = entry.start + 4 + objectName.size() + 4;
        entry.reference = BytesBetween(bytes, referenceStart, entry.start + head.size() + 4);
        return entry;
    }

    // A sprite (a kind scripts copy) that runs a script, saved and loaded
    // as a plain sprite with its script.
    class RefusedReadScripted : public Marrowgate::Sprite
    {
    public:
        explicit RefusedReadScripted(const std::string& script)
        {
            hasScript = 1;
            SetScriptName(script.c_str());
        }
    };

    class RefusedReads : public MasterScriptGameFixture
    {
    protected:
        // A layer of two objects, "loopA" and "zzz", saved: the file as the
        // engine's writer wrote it (it files every object in the index),
        // and that file edited into one whose index misses "zzz": its entry
        // goes, and its record moves to its first reference left, the
        // layer's list by id.
        void SaveWithAndWithoutTheIndexEntry(SaveBytes& sound, SaveBytes& edited)
        {
            auto* layer = new Marrowgate::Layer(0.5f);
            ASSERT_TRUE(game->GetCurrentLevel()->AddLayer(layer));
            auto* first = new Marrowgate::GameObject();
            first->SetName("loopA");
            layer->AddGameObject(first);
            auto* missed = new Marrowgate::GameObject();
            missed->SetName("zzz");
            layer->AddGameObject(missed);
            game->Step();
            sound = SavedBytes(*game);

            // [names 2]["loopA" 1 A+record]["zzz" 1 B+record][objects 2][idA A][idB B]...
            const NameIndexEntry a = FindNameIndexEntry(sound, "loopA");
            const NameIndexEntry b = FindNameIndexEntry(sound, "zzz");
            ASSERT_LT(a.start, b.start);
            ASSERT_LT(b.start, sound.size());
            const std::size_t recordStart = b.start + 4 + 3 + 4 + b.reference.size();
            const std::size_t byIdStart = FindBytes(
                sound, JoinedBytes({TestRecords::Bytes().U32(2).U32(first->GetID()).data, a.reference}), recordStart);
            ASSERT_LT(byIdStart, sound.size());
            const std::size_t missedById =
                FindBytes(sound, JoinedBytes({TestRecords::Bytes().U32(missed->GetID()).data, b.reference}),
                          byIdStart) +
                4;
            ASSERT_LT(missedById, sound.size());
            const SaveBytes record = BytesBetween(sound, recordStart, byIdStart);
            const std::size_t namesCount = a.start - 4;
            ASSERT_EQ(BytesBetween(sound, namesCount, a.start), TestRecords::Bytes().U32(2).data);
            edited = JoinedBytes({BytesBetween(sound, 0, namesCount), TestRecords::Bytes().U32(1).data,
                                  BytesBetween(sound, a.start, b.start), BytesBetween(sound, byIdStart, missedById),
                                  b.reference, record,
                                  BytesBetween(sound, missedById + b.reference.size(), sound.size())});
        }
    };

    TEST_F(RefusedReads, ALayerWhoseNameIndexMissesAnObjectIsRefused)
    {
        SaveBytes sound;
        SaveBytes edited;
        SaveWithAndWithoutTheIndexEntry(sound, edited);
        ASSERT_FALSE(HasFatalFailure());

        const std::string before = GameFingerprint(*game);
        const bool taken = LoadSavedBytes(*game, edited);
        EXPECT_FALSE(taken);
        if (taken)
            EXPECT_NE(Find(*game, "zzz"), nullptr) << "taken, the object is not found by its name";
        else
            EXPECT_EQ(GameFingerprint(*game), before);
        // The file as written loads, and the object is found by its name.
        ASSERT_TRUE(LoadSavedBytes(*game, sound));
        EXPECT_NE(Find(*game, "zzz"), nullptr);
    }

    // A loaded object's "Load" makes a copy of it and places it nowhere; the
    // read is refused after it (the layer above). The copy, and its script,
    // end with the refused read: none is left in the running game.
    TEST_F(RefusedReads, ACopyAReadMadeAndPlacedNowhereEndsWithTheRefusedRead)
    {
        WriteScript("function Load() self:Clone() _G.copies = _G.copies + 1 end\n");
        ASSERT_EQ(RunChunk(state, "copies = 0"), "");
        auto* object = new RefusedReadScripted(scriptName);
        object->SetName("copied");
        object->StartScript(false);
        game->GetCurrentLevel()->GetLayer(1)->AddGameObject(object);
        SaveBytes sound;
        SaveBytes edited;
        SaveWithAndWithoutTheIndexEntry(sound, edited);
        ASSERT_FALSE(HasFatalFailure());

        const std::size_t scripts = LuaScript::GetScripts().size();
        const std::string before = GameFingerprint(*game);
        EXPECT_FALSE(LoadSavedBytes(*game, edited));
        ASSERT_EQ(Answer(state, "copies"), "1") << "the loaded object's Load ran";
        EXPECT_EQ(GameFingerprint(*game), before);
        EXPECT_EQ(LuaScript::GetScripts().size(), scripts) << "a copy of the refused read is kept";
        game->Step();
        EXPECT_EQ(game->SaveRefusal(), nullptr);
    }
}
