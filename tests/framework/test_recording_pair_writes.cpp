// A recording's two files, its input and its start snapshot, are one. A
// recording written over an earlier one of its name, or under a new name,
// meets a failure at each step of its write (through the platform layer's
// file calls) or the death of its process between the two placements.
// Afterwards a fresh process plays the earlier recording, byte for byte as it
// was, or the new one, whole; or, where the write could only leave a mix,
// refuses it with one line. No listing shows what the write kept aside, and
// the next write into "\Saves" removes what a killed writer left.

#include "replay_test_support.h"

#include "ChildProcess.h"
#include "Core_File.h"
#include "FileCallFaults.h"
#include "PAL_FileReplacement.h"

#include <algorithm>
#include <fcntl.h>
#include <optional>
#include <set>
#include <sstream>
#include <sys/file.h>

namespace
{
    using namespace GameTest;
    using PAL::FileCall;
    using TestSupport::FileCallFault;

    // Each recording starts on a level of its own and keeps a number of
    // frames of its own, by which its playback tells it.
    struct Recording
    {
        uint32_t level;
        uint32_t frames;
    };
    constexpr Recording Earlier{1, 3};
    constexpr Recording Newer{2, 6};

    std::string Plays(const Recording& recording)
    {
        return "plays level " + std::to_string(recording.level) + ", " + std::to_string(recording.frames) + " frames";
    }

    // What a fresh process finds at the recording's name afterwards.
    enum class Left
    {
        Earlier,          // the earlier pair, byte for byte, playing
        New,              // the new pair, playing
        Nothing,          // no file at all
        NewInputAlone,    // the new input and no snapshot: refused
        Mixed,            // the new input beside the earlier snapshot: refused
    };

    struct PairWriteStep
    {
        const char* what;
        std::vector<FileCallFault> faults;
        Left withEarlier;
        Left withoutEarlier;
    };

    const PairWriteStep PairWriteSteps[] = {
        {"nothing", {}, Left::New, Left::New},
        {"the input's write", {{FileCall::Flush, 1}}, Left::Earlier, Left::Nothing},
        {"the snapshot's write", {{FileCall::Flush, 2}}, Left::Earlier, Left::Nothing},
        {"the input's placement", {{FileCall::Rename, 1}}, Left::Earlier, Left::Nothing},
        {"the snapshot's placement", {{FileCall::Rename, 2}}, Left::Earlier, Left::Nothing},
        {"the cleanup of the earlier files kept aside", {{FileCall::Remove, 1, FileCallFault::Every}}, Left::New,
         Left::New},
        {"the snapshot's placement, then putting the input back",
         {{FileCall::Rename, 2, 3}, {FileCall::Remove, 1}}, Left::Mixed, Left::NewInputAlone},
        {"a crash at the snapshot's placement", {{FileCall::Rename, 2, 0, true}}, Left::Mixed, Left::NewInputAlone},
    };

    bool IsKill(const PairWriteStep& step)
    {
        return !step.faults.empty() && step.faults.front().kill;
    }

    std::string InputOf(const std::string& name)
    {
        return name + "_replayData";
    }

    std::string SnapshotOf(const std::string& name)
    {
        return name + "_gameSaved";
    }

    void Record(TestGame& game, const std::string& name, const Recording& recording)
    {
        game.GoToLevel(recording.level);
        game.Step();
        game.ReplayRecordingStart(name.c_str());
        // The stopping frame's input is not kept.
        for (uint32_t i = 0; i <= recording.frames; ++i)
            game.Step();
        game.ReplayRecordingStop();
    }

    std::string Bytes(const std::filesystem::path& path)
    {
        const std::vector<char> bytes = ReadBytes(path);
        return std::string(bytes.begin(), bytes.end());
    }

    // The writer: the earlier recording (when asked), whose files it tells
    // the parent, then the new one, written against the step's faults. Its
    // verdict is what it said.
    [[noreturn]] void WritePairInRole(const std::string& role)
    {
        std::istringstream in(role);
        std::size_t step = 0;
        int withEarlier = 0;
        std::string name;
        in >> step >> withEarlier >> name;
        TestFactory factory;
        TestGame game(&factory);
        game.Start();
        if (withEarlier != 0)
        {
            Record(game, name, Earlier);
            game.Step();
            TestSupport::TellParent(Bytes(SavesFolder() / InputOf(name)));
            TestSupport::TellParent(Bytes(SavesFolder() / SnapshotOf(name)));
        }
        Record(game, name, Newer);
        std::string said;
        {
            TestSupport::FileCallFaults faults(PairWriteSteps[step].faults);
            ::testing::internal::CaptureStderr();
            game.Step();
            said = ::testing::internal::GetCapturedStderr();
        }
        TestSupport::EndChild(said);
    }

    // The player: how a playback of the name starts in a fresh process.
    [[noreturn]] void PlayPairInRole(const std::string& name)
    {
        TestFactory factory;
        TestGame game(&factory);
        game.Start();
        game.ReplayStart(name.c_str());
        ::testing::internal::CaptureStderr();
        game.Step();
        const std::string said = ::testing::internal::GetCapturedStderr();
        if (game.IsPlaying())
            TestSupport::EndChild(Plays({game.GetCurrentLevelIndex(),
                                         static_cast<uint32_t>(game.GetReplayFrames().size())}) +
                                  (said.empty() ? "" : ", saying " + said));
        TestSupport::EndChild("refused: " + said);
    }

    // The temporaries of "\Saves" that no live writer holds.
    std::set<std::string> AbandonedTemporaries()
    {
        std::set<std::string> names;
        for (const std::filesystem::directory_entry& entry : std::filesystem::directory_iterator(SavesFolder()))
        {
            const std::string name = entry.path().filename().string();
            if (!PAL::IsTemporaryFileName(name.c_str()))
                continue;
            const int file = open(entry.path().c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
            if (file >= 0 && flock(file, LOCK_EX | LOCK_NB) == 0)
                names.insert(name);
            if (file >= 0)
                close(file);
        }
        return names;
    }

    class RecordingPairWrites : public GameFixture
    {
    protected:
        // The players' playbacks write the shared return snapshot. (The
        // children, this test run again, would wait for the parent's lock.)
        void SetUp() override
        {
            GameFixture::SetUp();
            if (TestSupport::ChildRole() == nullptr)
                lock.emplace();
        }

        std::optional<PlaybackLock> lock;

        void CheckEveryStep(bool withEarlier)
        {
            if (const char* role = TestSupport::ChildRole())
            {
                const std::string text = role;
                if (text.rfind("play ", 0) == 0)
                    PlayPairInRole(text.substr(5));
                WritePairInRole(text);
            }
            for (std::size_t s = 0; s < std::size(PairWriteSteps); ++s)
                CheckStep(s, withEarlier);
        }

        void CheckStep(std::size_t s, bool withEarlier)
        {
            const PairWriteStep& step = PairWriteSteps[s];
            SCOPED_TRACE(std::string("fails: ") + step.what);
            const std::string name = UniqueName("pair") + "_" + std::to_string(s);
            const std::filesystem::path input = SavesFolder() / InputOf(name);
            const std::filesystem::path snapshot = SavesFolder() / SnapshotOf(name);
            const std::set<std::string> before = AbandonedTemporaries();

            TestSupport::TestChild writer(std::to_string(s) + " " + (withEarlier ? "1 " : "0 ") + name);
            std::string earlierInput;
            std::string earlierSnapshot;
            if (withEarlier)
            {
                ASSERT_TRUE(writer.Receive(earlierInput)) << writer.GetOutput();
                ASSERT_TRUE(writer.Receive(earlierSnapshot)) << writer.GetOutput();
                ASSERT_FALSE(earlierInput.empty());
                ASSERT_FALSE(earlierSnapshot.empty());
            }
            const TestSupport::ChildEnd end = writer.Wait();
            const std::set<std::string> left = AbandonedTemporaries();
            if (IsKill(step))
            {
                EXPECT_EQ(end.kind, TestSupport::ChildEnd::Kind::Signalled) << end << writer.GetOutput();
            }
            else
            {
                ASSERT_TRUE(writer.HasVerdict()) << writer.GetOutput();
            }
            const Left expected = withEarlier ? step.withEarlier : step.withoutEarlier;
            if (!IsKill(step))
            {
                const bool saidNotWritten =
                    writer.GetVerdict().find("Recording \"" + name + "\" not written") != std::string::npos;
                EXPECT_EQ(saidNotWritten, expected != Left::New) << writer.GetVerdict();
            }

            // The files, byte for byte.
            const bool inputKept = withEarlier && Bytes(input) == earlierInput;
            const bool snapshotKept = withEarlier && Bytes(snapshot) == earlierSnapshot;
            switch (expected)
            {
            case Left::Earlier:
                EXPECT_TRUE(inputKept && snapshotKept);
                break;
            case Left::New:
                EXPECT_TRUE(std::filesystem::exists(input) && !inputKept);
                EXPECT_TRUE(std::filesystem::exists(snapshot) && !snapshotKept);
                break;
            case Left::Nothing:
                EXPECT_FALSE(std::filesystem::exists(input));
                EXPECT_FALSE(std::filesystem::exists(snapshot));
                break;
            case Left::NewInputAlone:
                EXPECT_TRUE(std::filesystem::exists(input));
                EXPECT_FALSE(std::filesystem::exists(snapshot));
                break;
            case Left::Mixed:
                EXPECT_TRUE(std::filesystem::exists(input) && !inputKept);
                EXPECT_TRUE(snapshotKept);
                break;
            }

            // What a fresh process plays, or the one line it refuses with.
            const std::string played = TestSupport::RunChild("play " + name);
            const std::string refused = "refused: Playback of \"" + name + "\" not started: ";
            switch (expected)
            {
            case Left::Earlier: EXPECT_EQ(played, Plays(Earlier)); break;
            case Left::New: EXPECT_EQ(played, Plays(Newer)); break;
            case Left::Nothing:
                EXPECT_EQ(played.rfind(refused + "its input", 0), 0u) << played;
                break;
            case Left::NewInputAlone:
                EXPECT_EQ(played.rfind(refused + "its start snapshot could not be opened", 0), 0u) << played;
                break;
            case Left::Mixed:
                EXPECT_EQ(played, refused + "its start snapshot \"" + snapshot.string() +
                                      "\" is not the one its input was recorded from (the two were not written "
                                      "together).\n");
                break;
            }
            if (expected != Left::New && expected != Left::Earlier)
            {
                EXPECT_EQ(std::count(played.begin(), played.end(), '\n'), 1) << played;
            }

            // What the writer left aside goes with the next write.
            std::vector<std::string> leftByWriter;
            for (const std::string& temporary : left)
            {
                if (before.count(temporary) == 0)
                    leftByWriter.push_back(temporary);
            }
            const std::filesystem::path next = SavesFolder() / (name + "_next");
            EXPECT_TRUE(Core::WriteWholeDiskFile(next.c_str(), [](Core::File& file) { file.Write("next", 4); }));
            for (const std::string& temporary : leftByWriter)
                EXPECT_FALSE(std::filesystem::exists(SavesFolder() / temporary)) << temporary;
            for (const std::filesystem::path& file : {input, snapshot, next})
                std::filesystem::remove(file);
        }
    };

    TEST_F(RecordingPairWrites, OverAnEarlierRecordingAFailureAtAnyStepLeavesTheEarlierOrTheNewOne)
    {
        CheckEveryStep(true);
    }

    TEST_F(RecordingPairWrites, UnderANewNameAFailureAtAnyStepLeavesTheNewOneOrNothingThatPlays)
    {
        CheckEveryStep(false);
    }
}
