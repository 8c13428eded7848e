// Replays: playback of a replay file written byte by byte, recording and the
// file it writes, and replay files that cannot be played.

#include "replay_test_support.h"

#include "FileCallFaults.h"

#include <algorithm>
#include <cstring>

namespace
{
    using namespace GameTest;

    // What the game's logic saw in one frame.
    struct Seen
    {
        float dt;
        bool keyA;
        bool leftButton;
        int32_t x;
        int32_t y;
    };
    std::vector<Seen> seen;

    void Observe(TestGame& game)
    {
        Input::MouseChangeRecord change;
        Input::KeyList buttons;
        Input::KeyRecordList records;
        game.GetMouse()->GetChanges(change, buttons, records);
        seen.push_back(Seen{game.seenSteps.back(), game.GetKeyboard()->IsPressed(KeyA), game.GetMouse()->IsPressed(0),
                            change.cursorX, change.cursorY});
    }

    class ReplayTest : public GameFixture
    {
    protected:
        void SetUp() override
        {
            GameFixture::SetUp();
            seen.clear();
            name = UniqueName("replay");
        }
        void TearDown() override
        {
            for (const char* suffix : {"_replayData", "_gameSaved"})
                std::filesystem::remove(SavesFolder() / (name + suffix));
        }

        PlaybackLock lock;

        // The game at level 0 with a start snapshot of level 1 saved.
        void Prepare(TestGame& game)
        {
            game.Start();
            game.GoToLevel(1);
            game.Step();
            game.SaveGame((name + "_gameSaved").c_str());
            game.Step();
            game.GoToLevel(0);
            game.Step();
            ASSERT_EQ(game.GetCurrentLevelIndex(), 0u);
        }

        std::string name;
    };

    TEST_F(ReplayTest, PlaybackFeedsEachRecordedFrameThenRestoresTheGame)
    {
        TestFactory factory;
        TestGame game(&factory);
        Prepare(game);
        ReplayBytes file;
        file.Count(3);
        file.Flag(1).Changes({VirtualA}, {Held(true)}).Flag(1).Changes({0}, {Held(true)}).Cursor(11, 22).Step(0.01f);
        file.Flag(0).Flag(0).Cursor(33, 44).Step(0.02f);
        file.Flag(1).Changes({VirtualA}, {Held(false)}).Flag(0).Cursor(55, 66).Step(0.03f);
        WriteBytes(SavesFolder() / (name + "_replayData"), file.Get());

        game.onUpdate = &Observe;
        game.ReplayStart(name.c_str());
        EXPECT_TRUE(game.IsPlaying());
        for (int i = 0; i < 3; ++i)
        {
            game.Step();
            if (i == 0)
            {
                EXPECT_EQ(game.GetCurrentLevelIndex(), 1u);   // the start snapshot
            }
        }
        EXPECT_FALSE(game.IsPlaying());   // the last frame ended the playback
        ASSERT_EQ(seen.size(), 3u);
        const Seen expected[3] = {{0.01f, true, true, 11, 22}, {0.02f, false, false, 33, 44},
                                  {0.03f, true, false, 55, 66}};
        for (int i = 0; i < 3; ++i)
        {
            EXPECT_FLOAT_EQ(seen[i].dt, expected[i].dt) << i;
            EXPECT_EQ(seen[i].keyA, expected[i].keyA) << i;
            EXPECT_EQ(seen[i].leftButton, expected[i].leftButton) << i;
            EXPECT_EQ(seen[i].x, expected[i].x) << i;
            EXPECT_EQ(seen[i].y, expected[i].y) << i;
        }
        game.Step();   // the game of the moment the playback started
        EXPECT_EQ(game.GetCurrentLevelIndex(), 0u);
        EXPECT_FLOAT_EQ(game.seenSteps.back(), 1.0f / 60.0f);
    }

    TEST_F(ReplayTest, ARecordingPlaysBackWithItsOwnTimeSteps)
    {
        TestFactory factory;
        TestGame game(&factory);
        Prepare(game);
        game.ReplayRecordingStart(name.c_str());
        const float steps[4] = {0.010f, 0.020f, 0.015f, 0.030f};
        for (float dt : steps)
            game.Step(dt);
        ASSERT_EQ(game.GetReplayFrames().size(), 4u);
        game.ReplayRecordingStop();
        EXPECT_FALSE(game.IsRecording());
        game.Step(0.5f);   // writes the file; this frame is not recorded

        // N recorded frames keep N - 1: the stopping frame's is dropped.
        const std::vector<char> bytes = ReadBytes(SavesFolder() / (name + "_replayData"));
        ASSERT_GE(bytes.size(), 4u);
        uint32_t count = 0;
        std::memcpy(&count, bytes.data(), 4);
        EXPECT_EQ(count, 3u);

        game.ReplayStart(name.c_str());
        game.seenSteps.clear();
        for (int i = 0; i < 3; ++i)
            game.Step(1.0f);
        EXPECT_EQ(game.seenSteps, (std::vector<float>{0.010f, 0.020f, 0.015f}));
        EXPECT_FALSE(game.IsPlaying());
    }

    // Stopped before its first frame, or in it: the file would hold no frame
    // to play, and nothing is written.
    TEST_F(ReplayTest, AnEmptyRecordingWritesNothing)
    {
        TestFactory factory;
        TestGame game(&factory);
        Prepare(game);
        std::filesystem::remove(SavesFolder() / (name + "_gameSaved"));
        for (int frames = 0; frames < 2; ++frames)
        {
            SCOPED_TRACE(frames);
            ASSERT_TRUE(game.ReplayRecordingStart(name.c_str()));
            for (int i = 0; i < frames; ++i)
                game.Step();
            EXPECT_FALSE(game.ReplayRecordingStop());
            EXPECT_FALSE(game.IsRecording());
            game.Step();
            EXPECT_FALSE(std::filesystem::exists(SavesFolder() / (name + "_replayData")));
            EXPECT_FALSE(std::filesystem::exists(SavesFolder() / (name + "_gameSaved")));
        }
    }

    TEST_F(ReplayTest, DamagedReplayFilesDoNotStart)
    {
        TestFactory factory;
        TestGame game(&factory);
        Prepare(game);
        ReplayBytes good;
        good.Count(1).Flag(0).Flag(0).Cursor(1, 2).Step(0.01f);
        ReplayBytes hugeCount;
        hugeCount.Count(0x40000000).Flag(0).Flag(0).Cursor(1, 2).Step(0.01f);
        ReplayBytes badButton;
        badButton.Count(1).Flag(0).Flag(1).Changes({7}, {Held(true)}).Cursor(1, 2).Step(0.01f);
        ReplayBytes unevenLists;
        unevenLists.Count(1).Flag(1).Changes({VirtualA, VirtualA}, {Held(true)}).Flag(0).Cursor(1, 2).Step(0.01f);
        ReplayBytes badStep;
        badStep.Count(1).Flag(0).Flag(0).Cursor(1, 2).Step(-1.0f);
        std::vector<std::vector<char>> files{hugeCount.Get(), badButton.Get(), unevenLists.Get(), badStep.Get()};
        files.emplace_back(good.Get().begin(), good.Get().end() - 1);   // short
        // After the frames only the name of a snapshot may follow: a tag
        // and a hash of eight bytes, whole.
        for (const std::string& after : {std::string("SNAP1234"), std::string("SNAP12345678X"),
                                         std::string("PANS12345678"), std::string("junk")})
        {
            files.push_back(good.Get());
            files.back().insert(files.back().end(), after.begin(), after.end());
        }
        // A recording's own input, which names the snapshot beside it, with
        // one byte more.
        ASSERT_TRUE(game.ReplayRecordingStart(name.c_str()));
        for (int i = 0; i < 3; ++i)
            game.Step();
        ASSERT_TRUE(game.ReplayRecordingStop());
        game.Step();
        const std::vector<char> recorded = ReadBytes(SavesFolder() / (name + "_replayData"));
        files.push_back(recorded);
        files.back().push_back('X');
        for (const std::vector<char>& bytes : files)
        {
            WriteBytes(SavesFolder() / (name + "_replayData"), bytes);
            game.ReplayStart(name.c_str());
            game.Step();
            EXPECT_FALSE(game.IsPlaying());
            EXPECT_EQ(game.GetCurrentLevelIndex(), 0u);
            EXPECT_TRUE(game.GetReplayFrames().empty());
            if (game.IsPlaying() && game.ReplayStop())
                game.Step();
        }
        // Whole, it plays.
        WriteBytes(SavesFolder() / (name + "_replayData"), recorded);
        ASSERT_TRUE(game.ReplayStart(name.c_str()));
        game.Step();
        EXPECT_TRUE(game.IsPlaying());
        game.ReplayStop();
        game.Step();
    }

    // A recording's input names its start snapshot: beside another
    // recording's, as a write cut short between its two files would leave
    // it, it does not play, and one line says why.
    TEST_F(ReplayTest, AnInputBesideAnotherRecordingsSnapshotDoesNotPlay)
    {
        TestFactory factory;
        TestGame game(&factory);
        game.Start();
        const std::string other = name + "_other";
        for (const std::string& recorded : {name, other})
        {
            game.GoToLevel(recorded == name ? 1 : 2);
            game.Step();
            game.ReplayRecordingStart(recorded.c_str());
            for (int i = 0; i < 3; ++i)
                game.Step();
            game.ReplayRecordingStop();
            game.Step();
        }
        const std::filesystem::path snapshot = SavesFolder() / (name + "_gameSaved");
        const std::vector<char> own = ReadBytes(snapshot);
        WriteBytes(snapshot, ReadBytes(SavesFolder() / (other + "_gameSaved")));
        game.GoToLevel(0);
        game.Step();

        game.ReplayStart(name.c_str());
        ::testing::internal::CaptureStderr();
        game.Step();
        const std::string said = ::testing::internal::GetCapturedStderr();
        EXPECT_FALSE(game.IsPlaying());
        EXPECT_EQ(game.GetCurrentLevelIndex(), 0u);
        EXPECT_EQ(said, "Playback of \"" + name + "\" not started: its start snapshot \"" + snapshot.string() +
                            "\" is not the one its input was recorded from (the two were not written together).\n");

        WriteBytes(snapshot, own);
        game.ReplayStart(name.c_str());
        game.Step();
        EXPECT_TRUE(game.IsPlaying());
        EXPECT_EQ(game.GetCurrentLevelIndex(), 1u);
        game.Shutdown();
        for (const char* suffix : {"_replayData", "_gameSaved"})
            std::filesystem::remove(SavesFolder() / (other + suffix));
    }

    // The game a playback leaves is kept in a file of "\Saves" until its
    // return, or until its start fails: a file that cannot be removed then
    // stays, listed as a saved game, and a line says so.
    TEST_F(ReplayTest, AReturnSnapshotThatCannotBeRemovedIsSaid)
    {
        TestFactory factory;
        TestGame game(&factory);
        Prepare(game);
        ReplayBytes file;
        file.Count(1).Flag(0).Flag(0).Cursor(1, 2).Step(0.01f);
        WriteBytes(SavesFolder() / (name + "_replayData"), file.Get());
        const std::filesystem::path kept = SavesFolder() / Marrowgate::Game::PlaybackReturnSnapshot;
        const std::string line = "could not be removed from \"" + kept.string() + "\": it stays there, as a saved game.\n";
        struct Case
        {
            const char* when;
            bool startLoads;
            std::string said;
        };
        const Case cases[] = {
            {"at the return", true, "The game the playback of \"" + name + "\" left " + line},
            {"when the start snapshot does not load", false,
             "Playback of \"" + name + "\" not started: its start snapshot could not be opened, or its load refused "
             "it.\nThe game the playback of \"" + name + "\" would have left " + line},
        };
        for (const Case& test : cases)
        {
            SCOPED_TRACE(test.when);
            if (!test.startLoads)
                WriteBytes(SavesFolder() / (name + "_gameSaved"), {'x'});
            game.ReplayStart(name.c_str());
            std::string said;
            {
                TestSupport::FileCallFaults faults({{PAL::FileCall::Remove, 1, TestSupport::FileCallFault::Every}});
                ::testing::internal::CaptureStderr();
                game.Step();
                if (test.startLoads)
                    game.Step();   // the last frame ended the playback: the return
                said = ::testing::internal::GetCapturedStderr();
            }
            EXPECT_FALSE(game.IsPlaying());
            EXPECT_EQ(game.GetCurrentLevelIndex(), 0u);
            EXPECT_EQ(said, test.said);
            EXPECT_TRUE(std::filesystem::exists(kept));
            std::vector<Core::String> saved;
            game.GetSavedGames(saved);
            EXPECT_NE(std::find(saved.begin(), saved.end(), Core::String(kept.filename().c_str())), saved.end());
            std::filesystem::remove(kept);
        }
    }

    TEST_F(ReplayTest, ASecondPlaybackCannotStartWhileOnePlays)
    {
        TestFactory factory;
        TestGame game(&factory);
        Prepare(game);
        ReplayBytes file;
        file.Count(3);
        for (int i = 0; i < 3; ++i)
            file.Flag(0).Flag(0).Cursor(i, i).Step(0.01f);
        WriteBytes(SavesFolder() / (name + "_replayData"), file.Get());
        game.ReplayStart(name.c_str());
        game.Step();
        ASSERT_TRUE(game.IsPlaying());
        EXPECT_FALSE(game.ReplayStart("another"));
        EXPECT_FALSE(game.HasPendingRequests());
        game.Step();
        EXPECT_EQ(game.GetReplayFrameIndex(), 2u);
        EXPECT_TRUE(game.IsPlaying());
    }

    TEST_F(ReplayTest, StartingAPlaybackWhileRecordingDropsTheRecording)
    {
        TestFactory factory;
        TestGame game(&factory);
        Prepare(game);
        const std::string recordingName = name + "_dropped";
        game.ReplayRecordingStart(recordingName.c_str());
        game.Step();
        game.ReplayStart(name.c_str());   // no data file: nothing plays
        EXPECT_FALSE(game.IsRecording());
        game.Step();
        EXPECT_FALSE(std::filesystem::exists(SavesFolder() / (recordingName + "_replayData")));
        std::filesystem::remove(SavesFolder() / (recordingName + "_gameSaved"));
    }
}
