// A fifo, a directory or a device (a link to one) at a save's name, at a
// replay's data or at the snapshot a playback loads: a load or a playback
// is refused at once, as for a missing file, and the running game goes on as
// it was. A fifo nobody writes to once held the load for ever in its open:
// the work runs in a fresh process, whose wait has a time limit, so that a
// load that waits fails the test instead of holding it.

#include "game_test_fixture.h"
#include "saved_game_support.h"

#include "ChildProcess.h"

#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <system_error>

namespace
{
    using namespace GameTest;

    enum class OddFile
    {
        Fifo,
        Directory,
        Device,
    };

    const char* OddName(OddFile kind)
    {
        switch (kind)
        {
        case OddFile::Fifo:
            return "a fifo";
        case OddFile::Directory:
            return "a directory";
        case OddFile::Device:
            return "a device";
        }
        return "";
    }

    // Puts a file of that kind at path, in place of whatever was there.
    void PlaceOddFile(const std::filesystem::path& path, OddFile kind)
    {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
        switch (kind)
        {
        case OddFile::Fifo:
            ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
            break;
        case OddFile::Directory:
            ASSERT_TRUE(std::filesystem::create_directory(path));
            break;
        case OddFile::Device:
            std::filesystem::create_symlink("/dev/zero", path);
            break;
        }
    }

    class NotRegularFiles : public SavedScenesFixture
    {
    protected:
        void TearDown() override
        {
            SavedScenesFixture::TearDown();
            RemoveOddFiles();
        }

        void RemoveOddFiles()
        {
            std::error_code ignored;
            for (const char* suffix : {"", "_gameSaved", "_replayData"})
                std::filesystem::remove_all(SavesFolder() / (saveStem + suffix), ignored);
        }

        // A started game that has run a frame and recorded a replay of two
        // frames under the test's name.
        void Prepare(TestGame& game)
        {
            game.Start();
            game.Step();
            game.ReplayRecordingStart(saveStem.c_str());
            game.Step();
            game.Step();
            game.Step();
            game.ReplayRecordingStop();
            game.Step();
        }

        // How a load of the save at the test's name ends.
        std::string LoadVerdict(TestGame& game)
        {
            Marrowgate::Level* running = game.GetCurrentLevel();
            const std::string before = GameFingerprint(game);
            game.LoadGame(saveStem.c_str());
            game.Step();
            if (game.GetCurrentLevel() != running)
                return "loaded";
            return GameFingerprint(game) == before ? "refused" : "refused, the game changed";
        }

        // How a playback of the test's replay ends.
        std::string PlaybackVerdict(TestGame& game)
        {
            Marrowgate::Level* running = game.GetCurrentLevel();
            game.ReplayStart(saveStem.c_str());
            game.Step();
            if (game.IsPlaying())
                return "played";
            return game.GetCurrentLevel() == running ? "not played" : "not played, the game changed";
        }

        // For each kind of file, at the save's name, at the replay's data
        // and at its snapshot, a line: where, and how it ended.
        std::string EachOddFile()
        {
            std::string verdicts;
            for (const OddFile kind : {OddFile::Fifo, OddFile::Directory, OddFile::Device})
            {
                TestFactory factory;
                TestGame game(&factory);
                Prepare(game);
                PlaceOddFile(SavesFolder() / saveStem, kind);
                verdicts += std::string(OddName(kind)) + " at the save's name: " + LoadVerdict(game) + "\n";
                PlaceOddFile(SavesFolder() / (saveStem + "_replayData"), kind);
                verdicts += std::string(OddName(kind)) + " at the replay's data: " + PlaybackVerdict(game) + "\n";
                game.Shutdown();

                TestGame second(&factory);
                Prepare(second);
                PlaceOddFile(SavesFolder() / (saveStem + "_gameSaved"), kind);
                verdicts +=
                    std::string(OddName(kind)) + " at the replay's snapshot: " + PlaybackVerdict(second) + "\n";
                second.Shutdown();
            }
            return verdicts;
        }
    };

    TEST_F(NotRegularFiles, ALoadOrPlaybackOfAnythingButARegularFileIsRefusedAtOnce)
    {
        // The child ends without a teardown: it removes its files itself.
        if (TestSupport::ChildRole() != nullptr)
        {
            const std::string verdicts = EachOddFile();
            RemoveOddFiles();
            TestSupport::EndChild(verdicts);
        }
        std::string expected;
        for (const OddFile kind : {OddFile::Fifo, OddFile::Directory, OddFile::Device})
        {
            expected += std::string(OddName(kind)) + " at the save's name: refused\n";
            expected += std::string(OddName(kind)) + " at the replay's data: not played\n";
            expected += std::string(OddName(kind)) + " at the replay's snapshot: not played\n";
        }
        // A missing file ends the same way.
        {
            TestFactory factory;
            TestGame game(&factory);
            Prepare(game);
            std::filesystem::remove(SavesFolder() / saveStem);
            EXPECT_EQ(LoadVerdict(game), "refused");
            game.Shutdown();
        }
        EXPECT_EQ(TestSupport::RunChild("odd files", 60000), expected);
    }
}
