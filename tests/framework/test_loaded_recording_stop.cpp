// A recording that came in with a loaded game (the save was written while a
// recording ran) has no start snapshot of its own: its stop writes nothing,
// and a good recording of its name stays as it was and still plays.

#include "replay_test_support.h"

#include <filesystem>
#include <string>

namespace
{
    using namespace GameTest;

    class LoadedRecordingStop : public GameFixture
    {
    protected:
        void TearDown() override
        {
            // Each stem is tried with each suffix: the save has none, a recording has the other
            // two. Removing a file that does not exist is no error.
            for (const std::string& stem : {name, saveName})
                for (const char* suffix : {"", "_replayData", "_gameSaved"})
                    std::filesystem::remove(SavesFolder() / (stem + suffix));
        }

        PlaybackLock lock;
        const std::string name = UniqueName("kept");
        const std::string saveName = UniqueName("savedWhileRecording");
    };

    TEST_F(LoadedRecordingStop, LeavesTheGoodRecordingOfItsNameAsItWas)
    {
        TestFactory factory;
        TestGame game(&factory);
        game.Start();
        game.GoToLevel(1);
        game.Step();
        ASSERT_TRUE(game.ReplayRecordingStart(name.c_str()));
        game.Step();
        // Saved between the start and the stop, so the state written holds this recording, by this
        // name, still under way.
        game.SaveGame(saveName.c_str());
        for (int i = 0; i < 3; ++i)
            game.Step();
        ASSERT_TRUE(game.ReplayRecordingStop());
        game.Step();
        const std::filesystem::path input = SavesFolder() / (name + "_replayData");
        const std::filesystem::path snapshot = SavesFolder() / (name + "_gameSaved");
        const std::vector<char> goodInput = ReadBytes(input);
        const std::vector<char> goodSnapshot = ReadBytes(snapshot);
        // Two empty reads would compare equal at the end and prove nothing.
        ASSERT_FALSE(goodInput.empty());
        ASSERT_FALSE(goodSnapshot.empty());

        // Moves off level 1, so that finding level 1 again shows the load took place.
        game.GoToLevel(2);
        game.Step();
        game.LoadGame(saveName.c_str());
        game.Step();
        ASSERT_EQ(game.GetCurrentLevelIndex(), 1u);
        ASSERT_TRUE(game.IsRecording()) << "the save holds a recording under way";
        // Gives the loaded recording some frames of its own, which a stop that wrote them would
        // put over the good input.
        for (int i = 0; i < 4; ++i)
            game.Step();
        ::testing::internal::CaptureStderr();
        EXPECT_FALSE(game.ReplayRecordingStop());
        // Runs a frame before the files are compared, so a write put off to the next step would
        // show too.
        game.Step();
        const std::string said = ::testing::internal::GetCapturedStderr();
        EXPECT_NE(said.find("it has no start snapshot"), std::string::npos) << said;
        EXPECT_EQ(ReadBytes(input), goodInput);
        EXPECT_EQ(ReadBytes(snapshot), goodSnapshot);

        // Starts from another level, so that level 1 below can only come from the recording's
        // snapshot.
        game.GoToLevel(0);
        game.Step();
        ASSERT_TRUE(game.ReplayStart(name.c_str()));
        game.Step();
        EXPECT_TRUE(game.IsPlaying());
        EXPECT_EQ(game.GetCurrentLevelIndex(), 1u);
        game.Shutdown();
    }
}
