#include "PlayTest.h"

#include "Brevonia_CameraClass.h"
#include "Brevonia_Credits.h"
#include "Brevonia_Input.h"
#include "Brevonia_SecondLevelClass.h"
#include "PAL_FileSystem.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <unistd.h>

namespace
{
    std::string SaveName(const char* stem)
    {
        std::filesystem::create_directories(
            std::filesystem::path(PAL::ToHostPath(Marrowgate::Game::GetDirectory().c_str())) / "Saves");
        return std::string(stem) + "_" + std::to_string(::getpid());
    }

    void RemoveSave(const std::string& name)
    {
        std::filesystem::remove(PAL::ToHostPath(Marrowgate::Game::GetSavePath(name.c_str()).c_str()));
    }
}

// A saved screen comes back with its level class and its machine's time;
// the run variables stay as they are when the game is loaded.
TEST_F(PlayTestFixture, LoadingAScreenRestoresItButNotTheRunVariables)
{
    const std::string name = SaveName("credits");
    PlayTest::Session play(MyGame::Level_credits);
    play.Step(120);
    play.Game().gold = 3;
    play.Game().SaveGame(name.c_str());
    play.Step();
    auto* saved = dynamic_cast<Credits*>(play.Level());
    ASSERT_NE(saved, nullptr);
    const float savedTime = saved->GoMain().timeInState;

    play.Step(60);
    play.Game().gold = 11;
    play.Game().lives = 0;
    play.Game().LoadGame(name.c_str());
    play.Step();
    auto* loaded = dynamic_cast<Credits*>(play.Level());
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(play.LevelIndex(), MyGame::Level_credits);
    // Saved before the frame that was read above; the loading frame steps it.
    EXPECT_NEAR(loaded->GoMain().timeInState, savedTime, 1e-4f);
    EXPECT_NE(play.Find("sprite0"), nullptr);
    EXPECT_EQ(play.Game().gold, 11);
    EXPECT_EQ(play.Game().lives, 0);
    RemoveSave(name);
}

TEST_F(PlayTestFixture, LoadingAPlayableLevelRestoresItButNotTheRunVariables)
{
    const std::string name = SaveName("level0");
    PlayTest::Session play(MyGame::Level_level0);
    play.Step(30);
    play.Game().SaveGame(name.c_str());
    play.Step();

    play.GoToLevel(MyGame::Level_menu);
    play.Game().hp = 2;
    play.Game().bossDefeated = 1;
    play.Game().LoadGame(name.c_str());
    play.Step();
    EXPECT_EQ(play.LevelIndex(), MyGame::Level_level0);
    EXPECT_NE(dynamic_cast<SecondLevelClass*>(play.Level()), nullptr);
    auto* camera = play.Find<CameraClass>("camera0");
    ASSERT_NE(camera, nullptr);
    EXPECT_EQ(camera->DeadoraliveSM().owner, camera);
    EXPECT_EQ(play.Game().hp, 2);
    EXPECT_EQ(play.Game().bossDefeated, 1);
    RemoveSave(name);
}

// An autosave asked as soon as a screen or level starts is written in its
// first frame, before the layers have taken in the objects the level made;
// the game takes it back and runs on.
TEST_F(PlayTestFixture, EveryLevelSavedInItsFirstFrameLoads)
{
    for (uint32_t index = 0; index <= MyGame::Level_gameclear; ++index)
    {
        SCOPED_TRACE(index);
        const std::string name = SaveName("first_frame");
        PlayTest::Session play(index);
        play.Game().SaveGame(name.c_str());
        play.Step();
        Marrowgate::Level* running = play.Level();
        play.Game().LoadGame(name.c_str());
        play.Step(3);
        EXPECT_NE(play.Level(), running) << "the save was refused";
        EXPECT_EQ(play.LevelIndex(), index);
        RemoveSave(name);
    }
}

// A save asked in the middle of play, the archer walking and loosing arrows
// (objects made and gone, effects shown), is written and taken back in every
// level and screen.
TEST_F(PlayTestFixture, EveryLevelSavedInPlayLoads)
{
    for (uint32_t index = 0; index <= MyGame::Level_gameclear; ++index)
    {
        SCOPED_TRACE(index);
        const std::string name = SaveName("in_play");
        PlayTest::Session play(index);
        play.HoldKey(Brevonia::Keys::D);
        play.HoldButton(0);
        play.Step(40);
        play.ReleaseButton(0);
        play.Step(20);
        play.Game().SaveGame(name.c_str());
        play.Step();
        Marrowgate::Level* running = play.Level();
        play.Game().LoadGame(name.c_str());
        play.Step(3);
        EXPECT_NE(play.Level(), running) << "the save was not written, or was refused";
        RemoveSave(name);
    }
}
