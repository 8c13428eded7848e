// The temporaries of saves in "\Saves": the listings never show one, be its
// writer alive or killed, and the game's next save removes those of killed
// writers and keeps those of live ones.

#include "game_test_fixture.h"

#include "ChildProcess.h"
#include "NearTemporaryNames.h"
#include "StoppedWriter.h"
#include "Core_File.h"
#include "PAL_FileReplacement.h"

#include <algorithm>
#include <cstring>
#include <set>
#include <unistd.h>

namespace
{
    using namespace GameTest;

    std::vector<std::string> ListedTemporaries(const std::vector<Core::String>& names)
    {
        std::vector<std::string> temporaries;
        for (const Core::String& name : names)
        {
            if (PAL::IsTemporaryFileName(name.c_str()))
                temporaries.emplace_back(name.c_str());
        }
        return temporaries;
    }

    class SaveFolderTemporariesTest : public GameFixture
    {
    };

    TEST_F(SaveFolderTemporariesTest, NoListingShowsATemporaryAndTheNextSaveRemovesAKilledWritersOnly)
    {
        if (const char* role = TestSupport::ChildRole())
            TestSupport::WriteHalfAndStop(Marrowgate::Game::GetSavePath(role).c_str());
        const std::string saveName = UniqueName("after");

        // A writer of this process, halfway through its save.
        PAL::FileReplacement live(Marrowgate::Game::GetSavePath(UniqueName("live").c_str()).c_str());
        ASSERT_TRUE(live.IsReady());
        // A writer killed halfway through a save, in a process of its own.
        // (Any save into the folder from now on, in a test running beside
        // this one too, removes what it left.)
        const std::set<std::string> before = TestSupport::ReplacementFilesIn(SavesFolder());
        {
            TestSupport::TestChild killed(UniqueName("killed"));
            std::string message;
            ASSERT_TRUE(killed.Receive(message)) << killed.GetOutput();
            ASSERT_EQ(message, "writing");
            EXPECT_EQ(killed.Kill().kind, TestSupport::ChildEnd::Kind::Signalled);
        }
        std::set<std::string> killedTemporaries;
        for (const std::string& name : TestSupport::ReplacementFilesIn(SavesFolder()))
        {
            if (before.count(name) == 0)
                killedTemporaries.insert(name);
        }

        TestFactory factory;
        TestGame game(&factory);
        game.Start();
        std::vector<Core::String> saved;
        std::vector<Core::String> replays;
        game.GetSavedGames(saved);
        game.GetReplayFiles(replays);
        EXPECT_EQ(ListedTemporaries(saved), std::vector<std::string>{});
        EXPECT_EQ(ListedTemporaries(replays), std::vector<std::string>{});

        game.SaveGame(saveName.c_str());
        game.Step();
        const std::set<std::string> after = TestSupport::ReplacementFilesIn(SavesFolder());
        for (const std::string& name : killedTemporaries)
            EXPECT_EQ(after.count(name), 0u) << name;
        EXPECT_EQ(after.count(live.GetTemporaryName()), 1u);
        saved.clear();
        game.GetSavedGames(saved);
        EXPECT_NE(std::find(saved.begin(), saved.end(), Core::String(saveName.c_str())), saved.end());
        EXPECT_EQ(ListedTemporaries(saved), std::vector<std::string>{});
        std::filesystem::remove(SavesFolder() / saveName);
    }

    // The game's save removes the abandoned temporaries of "\Saves": the
    // files that only look like one are saved games like the others.
    TEST_F(SaveFolderTemporariesTest, AFileNamedAlmostLikeATemporaryIsListedAndStays)
    {
        for (const TestSupport::NearTemporaryName& near : TestSupport::NearTemporaryNames)
            WriteBytes(SavesFolder() / near.name, std::vector<char>(near.what, near.what + std::strlen(near.what)));
        TestFactory factory;
        TestGame game(&factory);
        game.Start();
        std::vector<Core::String> saved;
        game.GetSavedGames(saved);
        const std::string saveName = UniqueName("beside");
        game.SaveGame(saveName.c_str());
        game.Step();
        for (const TestSupport::NearTemporaryName& near : TestSupport::NearTemporaryNames)
        {
            SCOPED_TRACE(near.what);
            EXPECT_NE(std::find(saved.begin(), saved.end(), Core::String(near.name)), saved.end()) << "listed";
            const std::vector<char> bytes = ReadBytes(SavesFolder() / near.name);
            EXPECT_EQ(std::string(bytes.begin(), bytes.end()), near.what) << "untouched by the save beside it";
            std::filesystem::remove(SavesFolder() / near.name);
        }
        std::filesystem::remove(SavesFolder() / saveName);
    }
}
