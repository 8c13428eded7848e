// A recording's two files, its input and its start snapshot, are one. A
// recording written over an earlier one of its name, or under a new name,
// meets a failure at each step of its write (through the platform layer's
// file calls), a disk that turns bad halfway, or the death of its process at
// any of its file calls. Afterwards a fresh process starts, which settles
// what the write left in "\Saves", and plays the earlier recording, byte for
// byte as it was, or the new one, whole; or, when there was none before and
// the new one is not whole, finds nothing to play. What the write kept aside
// does not outlive that start.

#include "replay_test_support.h"

#include "ChildProcess.h"
#include "Core_File.h"
#include "FileCallFaults.h"
#include "PAL_FileReplacement.h"

#include <algorithm>
#include <array>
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
    using FaultAction = TestSupport::FileCallFault::Action;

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

    // What a fresh process finds at the recording's name once it started.
    enum class Left
    {
        Earlier,        // the earlier pair, byte for byte, playing
        New,            // the new pair, playing
        Nothing,        // no file at all
        EarlierOrNew,   // either of the first two, whole
    };

    struct PairWriteStep
    {
        std::string what;
        std::vector<FileCallFault> faults;
        Left withEarlier;
        Left withoutEarlier;
        // The write could not put the earlier recording back: it says where
        // it kept it.
        bool keptAside = false;
    };

    // The write's calls over an earlier recording: the input's and the
    // snapshot's data flushed, the pair's record written and placed, the two
    // earlier files kept, the input placed, then the snapshot, the kept
    // files and the record removed.
    const PairWriteStep PairWriteSteps[] = {
        {"nothing", {}, Left::New, Left::New},
        {"the input's write", {{FileCall::Flush, 1}}, Left::Earlier, Left::Nothing},
        {"the snapshot's write", {{FileCall::Flush, 2}}, Left::Earlier, Left::Nothing},
        {"the record's write", {{FileCall::Flush, 3}}, Left::Earlier, Left::Nothing},
        {"the input's placement", {{FileCall::Rename, 2}}, Left::Earlier, Left::Nothing},
        {"the snapshot's placement", {{FileCall::Rename, 3}}, Left::Earlier, Left::Nothing},
        {"the cleanup of the earlier files kept aside", {{FileCall::Remove, 1, FileCallFault::Every}}, Left::New,
         Left::New},
        {"the snapshot's placement, then putting the input back", {{FileCall::Rename, 3, 4}, {FileCall::Remove, 1}},
         Left::Earlier, Left::Nothing, true},
        {"a disk that fails every call after the input's placement",
         {{FileCall::Rename, 2, 0, FaultAction::FailEveryCallAfter}}, Left::Earlier, Left::Nothing, true},
        {"a crash at the snapshot's placement", {{FileCall::Rename, 3, 0, FaultAction::Kill}}, Left::Earlier,
         Left::Nothing},
    };

    bool IsKill(const PairWriteStep& step)
    {
        return !step.faults.empty() && step.faults.front().action == FaultAction::Kill;
    }

    constexpr std::array<FileCall, 5> FileCallKinds = {FileCall::Flush, FileCall::FlushFolder, FileCall::Link,
                                                       FileCall::Rename, FileCall::Remove};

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

    // The faults of a writer's role: "step <row>" of the table, "count"
    // (none), or "<kind> <number>" of the call to die at.
    std::vector<FileCallFault> FaultsOfRole(const std::string& kind, std::size_t number)
    {
        if (kind == "step")
            return PairWriteSteps[number].faults;
        if (kind == "count")
            return {};
        return {{static_cast<FileCall>(std::stoi(kind)), static_cast<int>(number), 0, FaultAction::Kill}};
    }

    // The writer: the earlier recording (when asked), whose files it tells
    // the parent, then the new one, written against its role's faults. Its
    // verdict is what it said, or, counting, the calls of each kind made.
    [[noreturn]] void WritePairInRole(const std::string& role)
    {
        std::istringstream in(role);
        std::string kind;
        std::size_t number = 0;
        int withEarlier = 0;
        std::string name;
        in >> kind >> number >> withEarlier >> name;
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
            TestSupport::FileCallFaults faults(FaultsOfRole(kind, number));
            ::testing::internal::CaptureStderr();
            game.Step();
            said = ::testing::internal::GetCapturedStderr();
            if (kind == "count")
            {
                said.clear();
                for (FileCall call : FileCallKinds)
                    said += std::to_string(faults.Count(call)) + " ";
            }
        }
        TestSupport::EndChild(said);
    }

    // The player: a fresh process whose start settles "\Saves" (what it said
    // then goes to the parent), and how a playback of the name starts.
    [[noreturn]] void PlayPairInRole(const std::string& name)
    {
        TestFactory factory;
        TestGame game(&factory);
        ::testing::internal::CaptureStderr();
        game.Start();
        TestSupport::TellParent(::testing::internal::GetCapturedStderr());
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

    // A replacement's files in "\Saves" (temporaries, kept old files, a
    // set's records) that no live writer holds.
    std::set<std::string> AbandonedReplacementFiles()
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

    // The writer's one line: none for a pair written; one saying the
    // recording was not written otherwise, and where the earlier one is kept
    // when it could not be put back.
    void CheckWritersLine(const std::string& said, const std::string& name, Left expected, bool keptAside)
    {
        const std::string notWritten =
            "Recording \"" + name + "\" not written: its input and its start snapshot could not both be written";
        if (expected == Left::New)
        {
            EXPECT_EQ(said, "");
            return;
        }
        if (!keptAside)
        {
            EXPECT_EQ(said, notWritten + ".\n");
            return;
        }
        const std::string saves = SavesFolder().string();
        const std::string head =
            notWritten + ", nor the earlier recording of its name put back whole: that one is kept, its input at \"" +
            saves + "/";
        const std::string tail = "\", until the next start or write into \"" + saves + "\" puts it back.\n";
        ASSERT_EQ(said.rfind(head, 0), 0u) << said;
        ASSERT_GT(said.size(), head.size() + tail.size()) << said;
        EXPECT_EQ(said.substr(said.size() - tail.size()), tail) << said;
        const std::string kept = said.substr(head.size(), said.size() - head.size() - tail.size());
        EXPECT_TRUE(PAL::HasReplacementForm(kept.c_str(), PAL::ReplacementFile::KeptOld)) << kept;
    }

    class RecordingPairWrites : public GameFixture
    {
    protected:
        // The players' playbacks write the shared return snapshot, and no
        // other test writing recordings leaves a set for a writer's start to
        // settle meanwhile. (The children, this test run again, would wait
        // for the parent's lock.)
        void SetUp() override
        {
            GameFixture::SetUp();
            if (TestSupport::ChildRole() == nullptr)
                lock.emplace();
        }

        std::optional<PlaybackLock> lock;

        // The children's roles, in every test.
        static void TakeChildRole()
        {
            if (const char* role = TestSupport::ChildRole())
            {
                const std::string text = role;
                if (text.rfind("play ", 0) == 0)
                    PlayPairInRole(text.substr(5));
                WritePairInRole(text);
            }
        }

        void CheckEveryStep(bool withEarlier)
        {
            TakeChildRole();
            for (std::size_t s = 0; s < std::size(PairWriteSteps); ++s)
            {
                CheckStep("step " + std::to_string(s), PairWriteSteps[s], withEarlier,
                          "_" + std::to_string(s) + (withEarlier ? "e" : "n"));
            }
        }

        // One write of the step's role, then a fresh process's start and
        // playback.
        void CheckStep(const std::string& writerRole, const PairWriteStep& step, bool withEarlier,
                       const std::string& suffix)
        {
            SCOPED_TRACE("fails: " + step.what);
            const std::string name = UniqueName("pair") + suffix;
            const std::filesystem::path input = SavesFolder() / InputOf(name);
            const std::filesystem::path snapshot = SavesFolder() / SnapshotOf(name);
            const std::set<std::string> before = AbandonedReplacementFiles();

            TestSupport::TestChild writer(writerRole + " " + (withEarlier ? "1 " : "0 ") + name);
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
            std::set<std::string> leftByWriter;
            for (const std::string& left : AbandonedReplacementFiles())
            {
                if (before.count(left) == 0)
                    leftByWriter.insert(left);
            }
            const Left expected = withEarlier ? step.withEarlier : step.withoutEarlier;
            if (IsKill(step))
            {
                EXPECT_EQ(end.kind, TestSupport::ChildEnd::Kind::Signalled) << end << writer.GetOutput();
            }
            else
            {
                ASSERT_TRUE(writer.HasVerdict()) << writer.GetOutput();
                CheckWritersLine(writer.GetVerdict(), name, expected, step.keptAside && withEarlier);
            }

            TestSupport::TestChild player("play " + name);
            std::string settled;
            ASSERT_TRUE(player.Receive(settled)) << player.GetOutput();
            player.Wait();
            ASSERT_TRUE(player.HasVerdict()) << player.GetOutput();
            const std::string played = player.GetVerdict();
            const bool earlierPlayed = played == Plays(Earlier);
            switch (expected)
            {
            case Left::Earlier: EXPECT_TRUE(earlierPlayed) << played; break;
            case Left::New: EXPECT_EQ(played, Plays(Newer)); break;
            case Left::EarlierOrNew: EXPECT_TRUE(earlierPlayed || played == Plays(Newer)) << played; break;
            case Left::Nothing:
                EXPECT_EQ(played, "refused: Playback of \"" + name + "\" not started: its input \"" + input.string() +
                                      "\" could not be read, or holds no frame.\n");
                EXPECT_FALSE(std::filesystem::exists(input));
                EXPECT_FALSE(std::filesystem::exists(snapshot));
                break;
            }
            if (earlierPlayed)
            {
                EXPECT_EQ(Bytes(input), earlierInput);
                EXPECT_EQ(Bytes(snapshot), earlierSnapshot);
            }
            // The start says so when it puts files back; a start of a test
            // beside this one may have done it first.
            const std::string putBack = "Recording \"" + name +
                                        "\": its last write did not finish; its files are back as they were before "
                                        "it.\n";
            EXPECT_TRUE(settled.empty() || (settled == putBack && played.rfind(Plays(Newer), 0) != 0)) << settled;
            // Nothing the writer left aside outlives the start.
            const std::set<std::string> after = AbandonedReplacementFiles();
            for (const std::string& left : leftByWriter)
                EXPECT_EQ(after.count(left), 0u) << left;
            for (const std::filesystem::path& file : {input, snapshot})
                std::filesystem::remove(file);
        }
    };

    TEST_F(RecordingPairWrites, OverAnEarlierRecordingAFailureAtAnyStepLeavesTheEarlierOrTheNewOne)
    {
        CheckEveryStep(true);
    }

    TEST_F(RecordingPairWrites, UnderANewNameAFailureAtAnyStepLeavesTheNewOneOrNothing)
    {
        CheckEveryStep(false);
    }

    // A writer over an earlier recording killed at each of the file calls
    // its write makes: the next start plays the earlier pair or the new one.
    TEST_F(RecordingPairWrites, OverAnEarlierRecordingAKillAtAnyCallLeavesTheEarlierOrTheNewOne)
    {
        TakeChildRole();
        const std::string counting = UniqueName("count");
        const std::string counted = TestSupport::RunChild("count 0 1 " + counting);
        std::filesystem::remove(SavesFolder() / InputOf(counting));
        std::filesystem::remove(SavesFolder() / SnapshotOf(counting));
        std::istringstream counts(counted);
        std::array<int, FileCallKinds.size()> calls{};
        for (int& count : calls)
            ASSERT_TRUE(counts >> count) << counted;
        // The two placements and the record's.
        ASSERT_EQ(calls[3], 3) << counted;
        int kills = 0;
        for (std::size_t kind = 0; kind < FileCallKinds.size(); ++kind)
        {
            const int call = static_cast<int>(FileCallKinds[kind]);
            for (int at = 1; at <= calls[kind]; ++at, ++kills)
            {
                const PairWriteStep kill{"a crash at call " + std::to_string(at) + " of kind " + std::to_string(call),
                                         {{FileCallKinds[kind], at, 0, FaultAction::Kill}},
                                         Left::EarlierOrNew,
                                         Left::Nothing};
                CheckStep(std::to_string(call) + " " + std::to_string(at), kill, true,
                          "_k" + std::to_string(call) + "_" + std::to_string(at));
            }
        }
        EXPECT_GE(kills, 12);
    }
}
