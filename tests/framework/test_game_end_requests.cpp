// Requests asked while the game ends: a save and a recording's stop asked in
// the level's OnEnd or in OnGameEnd are carried out before the end (the
// files are there and a fresh game takes them), a recording still running
// at the end is written as at a stop, other requests are refused with a
// line, and after the end every request answers false.

#include "game_test_fixture.h"
#include "replay_test_support.h"

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace
{
    using namespace GameTest;

    std::function<void(Marrowgate::Game&)>& EndHookAction()
    {
        static std::function<void(Marrowgate::Game&)> action;
        return action;
    }

    std::string& EndHookName()
    {
        static std::string hook;
        return hook;
    }

    void RunEndHook(const char* hook)
    {
        if (EndHookName() == hook && EndHookAction())
            EndHookAction()(*Marrowgate::Game::GetInstance());
    }

    class EndingLevel : public Marrowgate::Level
    {
    public:
        void OnEnd() override { RunEndHook("level OnEnd"); }
    };

    class EndingFactory : public TestFactory
    {
    public:
        Marrowgate::Level* CreateLevel(uint32_t index) override
        {
            if (index >= count)
                return nullptr;
            ++created;
            return MakeLevelOfThreeLayers<EndingLevel>(index);
        }
    };

    class EndingGame : public TestGame
    {
    public:
        using TestGame::TestGame;
        void OnGameEnd() override { RunEndHook("OnGameEnd"); }
    };

    class GameEndRequests : public GameFixture
    {
    protected:
        void TearDown() override
        {
            EndHookName().clear();
            EndHookAction() = nullptr;
            for (const char* suffix : {"", "_gameSaved", "_replayData"})
                std::filesystem::remove(SavesFolder() / (name + suffix));
        }

        // A game in level 1, a few frames in.
        void Play(EndingGame& game)
        {
            game.Start();
            game.GoToLevel(1);
            game.Step();
            game.Step();
        }

        // A game in level 1 recording under the test's name, five frames in.
        bool PlayWhileRecording(EndingGame& game)
        {
            Play(game);
            if (!game.ReplayRecordingStart(name.c_str()))
                return false;
            for (int i = 0; i < 5; ++i)
                game.Step();
            return true;
        }

        // Whether the recording's input is on the disk and a fresh game
        // takes its start snapshot.
        bool RecordingWritten() const
        {
            return std::filesystem::exists(SavesFolder() / (name + "_replayData")) &&
                   FreshGameLoads(name + "_gameSaved");
        }

        // Whether a fresh game takes the save: it loads, in level 1.
        static bool FreshGameLoads(const std::string& saveName)
        {
            EndingFactory factory;
            EndingGame fresh(&factory);
            fresh.Start();
            if (!fresh.LoadGame(saveName.c_str()))
                return false;
            fresh.Step();
            const bool loaded = fresh.GetCurrentLevelIndex() == 1u;
            fresh.Shutdown();
            return loaded;
        }

        // (A parameterised test's name holds a slash.)
        static std::string FileNameOfTest()
        {
            std::string text = UniqueName("game_end");
            std::replace(text.begin(), text.end(), '/', '_');
            return text;
        }

        std::string name = FileNameOfTest();
    };

    class GameEndHooks : public GameEndRequests, public ::testing::WithParamInterface<const char*>
    {
    };

    TEST_P(GameEndHooks, ASaveAskedWhileTheGameEndsIsWrittenAndLoads)
    {
        EndingFactory factory;
        EndingGame game(&factory);
        Play(game);
        bool answered = false;
        EndHookName() = GetParam();
        EndHookAction() = [this, &answered](Marrowgate::Game& ending) { answered = ending.SaveGame(name.c_str()); };
        game.Shutdown();
        EXPECT_TRUE(answered);
        ASSERT_TRUE(std::filesystem::exists(SavesFolder() / name));
        EXPECT_TRUE(FreshGameLoads(name));
    }

    TEST_P(GameEndHooks, ARecordingStoppedWhileTheGameEndsIsWrittenWhole)
    {
        EndingFactory factory;
        EndingGame game(&factory);
        ASSERT_TRUE(PlayWhileRecording(game));
        bool answered = false;
        EndHookName() = GetParam();
        EndHookAction() = [&answered](Marrowgate::Game& ending) { answered = ending.ReplayRecordingStop(); };
        game.Shutdown();
        EXPECT_TRUE(answered);
        EXPECT_TRUE(RecordingWritten());
    }

    // Requests that would replace or restart the game no end carries out:
    // each is refused with a line.
    TEST_P(GameEndHooks, RequestsTheEndCannotCarryOutAreRefusedAloud)
    {
        EndingFactory factory;
        EndingGame game(&factory);
        Play(game);
        std::vector<std::string> refused;
        EndHookName() = GetParam();
        EndHookAction() = [this, &refused](Marrowgate::Game& ending) {
            ::testing::internal::CaptureStderr();
            const std::pair<const char*, bool> asked[] = {
                {"load", ending.LoadGame(name.c_str())},
                {"playback", ending.ReplayStart(name.c_str())},
                {"recording", ending.ReplayRecordingStart(name.c_str())},
            };
            ending.GoToLevel(2);
            const std::string said = ::testing::internal::GetCapturedStderr();
            for (const auto& [request, answer] : asked)
            {
                if (!answer)
                    refused.push_back(request);
            }
            EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 4) << said;
            EXPECT_FALSE(ending.IsLevelSwitchPending());
        };
        game.Shutdown();
        EXPECT_EQ(refused, (std::vector<std::string>{"load", "playback", "recording"}));
    }

    INSTANTIATE_TEST_SUITE_P(WhileTheGameEnds, GameEndHooks, ::testing::Values("level OnEnd", "OnGameEnd"),
                             [](const ::testing::TestParamInfo<const char*>& info) {
                                 return std::string(info.param) == "OnGameEnd" ? std::string("OnGameEnd")
                                                                               : std::string("LevelOnEnd");
                             });

    // So is a playback's stop, which would return to the game the playback
    // left. (The game's own hook: the levels a playback loads are the
    // engine's, whose OnEnd is not the test's.)
    TEST_F(GameEndRequests, APlaybacksStopAskedWhileTheGameEndsIsRefusedAloud)
    {
        const PlaybackLock lock;
        EndingFactory factory;
        EndingGame game(&factory);
        ASSERT_TRUE(PlayWhileRecording(game));
        ASSERT_TRUE(game.ReplayRecordingStop());
        game.Step();
        ASSERT_TRUE(game.ReplayStart(name.c_str()));
        game.Step();
        ASSERT_TRUE(game.IsPlaying());
        bool answered = true;
        std::string said;
        EndHookName() = "OnGameEnd";
        EndHookAction() = [&answered, &said](Marrowgate::Game& ending) {
            ::testing::internal::CaptureStderr();
            answered = ending.ReplayStop();
            said = ::testing::internal::GetCapturedStderr();
        };
        game.Shutdown();
        std::filesystem::remove(SavesFolder() / Marrowgate::Game::PlaybackReturnSnapshot);
        EXPECT_FALSE(answered);
        EXPECT_NE(said.find("refused: the game is ending"), std::string::npos) << said;
    }

    TEST_F(GameEndRequests, ARecordingRunningAtTheEndIsWrittenAsAtAStop)
    {
        EndingFactory factory;
        EndingGame game(&factory);
        ASSERT_TRUE(PlayWhileRecording(game));
        game.Shutdown();
        EXPECT_FALSE(game.IsRecording());
        EXPECT_TRUE(RecordingWritten());

        // The pair plays in a fresh game.
        EndingFactory replayFactory;
        EndingGame replay(&replayFactory);
        replay.Start();
        ASSERT_TRUE(replay.ReplayStart(name.c_str()));
        replay.Step();
        EXPECT_TRUE(replay.IsPlaying());
        EXPECT_EQ(replay.GetCurrentLevelIndex(), 1u);
        replay.Shutdown();
        std::filesystem::remove(SavesFolder() / Marrowgate::Game::PlaybackReturnSnapshot);
    }

    TEST_F(GameEndRequests, AfterTheEndEveryRequestAnswersFalseAndTheFrameDoesNothing)
    {
        EndingFactory factory;
        EndingGame game(&factory);
        Play(game);
        game.Shutdown();
        EXPECT_FALSE(game.SaveGame(name.c_str()));
        EXPECT_FALSE(game.LoadGame(name.c_str()));
        EXPECT_FALSE(game.ReplayStart(name.c_str()));
        EXPECT_FALSE(game.ReplayRecordingStart(name.c_str()));
        EXPECT_FALSE(game.ReplayRecordingStop());
        EXPECT_FALSE(game.ReplayStop());
        game.GoToLevel(0);
        EXPECT_FALSE(game.IsLevelSwitchPending());
        game.Update();
        game.Step();
        EXPECT_EQ(game.GetCurrentLevel(), nullptr);
        EXPECT_FALSE(std::filesystem::exists(SavesFolder() / name));
    }

    // A switch asked while a switch is carried out is the next frame's: the
    // factory's CreateLevel, or the old level's OnEnd, asks for level 2
    // while the game goes to level 1. Level 1 starts first, and each level
    // is made once.
    TEST_F(GameEndRequests, ASwitchAskedWhileASwitchIsCarriedOutIsTheNextFrames)
    {
        class AskingFactory : public EndingFactory
        {
        public:
            Marrowgate::Level* CreateLevel(uint32_t index) override
            {
                made.push_back(index);
                if (index == 1 && askInCreateLevel)
                    Marrowgate::Game::GetInstance()->GoToLevel(2);
                return EndingFactory::CreateLevel(index);
            }
            bool askInCreateLevel = false;
            std::vector<uint32_t> made;
        };
        for (const bool inCreateLevel : {true, false})
        {
            SCOPED_TRACE(inCreateLevel ? "asked in the factory's CreateLevel" : "asked in the old level's OnEnd");
            AskingFactory factory;
            factory.askInCreateLevel = inCreateLevel;
            EndingGame game(&factory);
            game.Start();
            bool asked = false;
            EndHookName() = inCreateLevel ? "" : "level OnEnd";
            EndHookAction() = [&asked](Marrowgate::Game& ending) {
                if (!std::exchange(asked, true))
                    ending.GoToLevel(2);
            };
            game.GoToLevel(1);
            game.Step();
            EXPECT_EQ(game.GetCurrentLevelIndex(), 1u);
            EXPECT_TRUE(game.IsLevelSwitchPending());
            game.Step();
            EXPECT_EQ(game.GetCurrentLevelIndex(), 2u);
            EXPECT_FALSE(game.IsLevelSwitchPending());
            EXPECT_EQ(factory.made, (std::vector<uint32_t>{0, 1, 2}));
            EndHookAction() = nullptr;
            game.Shutdown();
        }
    }
}
