// The game's frame: the first frame, the order of the hooks, level switches
// and the sound listener.

#include "game_test_fixture.h"

#include "Renderer_Texture.h"
#include "TestImageFiles.h"

#include <GL/gl.h>

namespace
{
    using namespace GameTest;
    using Strings = std::vector<std::string>;

    class GameFrameTest : public GameFixture
    {
    };

    TEST_F(GameFrameTest, FirstFrameBuildsTheLevelStartsGameThenLevelAndDoesNoFrameWork)
    {
        // The game takes the factory's address, so the factory is declared first: locals are
        // destroyed in reverse order, and the factory outlives the game.
        TestFactory factory;
        TestGame game(&factory);
        game.Start();
        // A null level must end the test here, since the next line reads through the pointer.
        ASSERT_NE(game.GetCurrentLevel(), nullptr);
        EXPECT_EQ(game.GetCurrentLevel()->GetName(), "level0");
        EXPECT_EQ(Trace(), (Strings{"Game.OnGameStart", "level0.OnStart"}));
        // A step adds an entry to seenSteps, as the listener camera test shows, so an empty list
        // means that Start ran no frame.
        EXPECT_TRUE(game.seenSteps.empty());
    }

    TEST_F(GameFrameTest, HooksRunInTheFrameOrder)
    {
        TestFactory factory;
        factory.traced = true;
        TestGame game(&factory);
        game.Start();
        Trace().clear();
        game.Step();
        // object.OnStart comes in this first frame only, after back.OnUpdate and before
        // middle.OnUpdate; the other nine entries return in the same order in the later frame. The
        // object's Update falls between the hooks of the middle and front layers, while PostUpdate
        // and PrePhysicsUpdate wait until the front layer is done.
        const Strings firstFrame{"Game.OnUpdate",     "level0.Update",           "back.OnUpdate",
                                 "object.OnStart",    "middle.OnUpdate",         "object.Update",
                                 "front.OnUpdate",    "object.PostUpdate",       "object.PrePhysicsUpdate",
                                 "Game.OnPostCollision"};
        EXPECT_EQ(Trace(), firstFrame);

        Trace().clear();
        game.Step();
        const Strings laterFrame{"Game.OnUpdate",     "level0.Update",         "back.OnUpdate",
                                 "middle.OnUpdate",   "object.Update",         "front.OnUpdate",
                                 "object.PostUpdate", "object.PrePhysicsUpdate", "Game.OnPostCollision"};
        EXPECT_EQ(Trace(), laterFrame);
    }

    TEST_F(GameFrameTest, TheLastSwitchRequestOfAFrameWinsAtTheStartOfTheNext)
    {
        TestFactory factory;
        factory.traced = true;
        TestGame game(&factory);
        game.Start();
        // One frame runs first so that the traced object gets its OnStart; its OnEnd is expected
        // at the switch.
        game.Step();
        game.GoToLevel(2);
        game.GoToLevel(1);
        EXPECT_EQ(game.GetCurrentLevelIndex(), 0u);   // only a request
        Trace().clear();
        game.Step();
        EXPECT_EQ(game.GetCurrentLevelIndex(), 1u);
        EXPECT_EQ(game.GetCurrentLevel()->GetName(), "level1");
        ASSERT_GE(Trace().size(), 4u);
        // Only the head of the trace is compared: the old level ends and the new one starts before
        // the frame's first hook. The size check above keeps this range inside the trace.
        EXPECT_EQ((Strings{Trace().begin(), Trace().begin() + 4}),
                  (Strings{"object.OnEnd", "level0.OnEnd", "level1.OnStart", "Game.OnUpdate"}));
        // Two levels were built, level0 at the start and level1 at the switch: the overwritten
        // request for level 2 never reached the factory.
        EXPECT_EQ(factory.created, 2);
        EXPECT_EQ(factory.resets, 1);
        EXPECT_FALSE(game.IsLevelSwitchPending());
    }

    TEST_F(GameFrameTest, ObjectIdsStartAgainAtZeroAfterASwitch)
    {
        TestFactory factory;
        TestGame game(&factory);
        game.Start();
        for (int i = 0; i < 5; ++i)
            game.GetCurrentLevel()->GetLayer(0)->AddGameObject(new TracedObject("extra"));
        game.Step();
        // The five extra objects and the level's camera need at least six ids, 0 to 5, so the
        // counter stands at 6 or more before the restart.
        EXPECT_GE(Marrowgate::GameObject::GetIdCounter(), 6u);
        game.RestartLevel();
        game.Step();
        Marrowgate::Level::ObjectList objects;
        game.GetCurrentLevel()->GetGameObjects(objects);
        ASSERT_EQ(objects.size(), 1u);   // the camera, built first
        EXPECT_EQ(objects[0]->GetID(), 0u);
        // The counter holds the next id to give out: with one object at id 0 it stands at 1.
        EXPECT_EQ(Marrowgate::GameObject::GetIdCounter(), 1u);
    }

    TEST_F(GameFrameTest, NavigationOutsideTheLevelsChangesNothing)
    {
        // Three levels have the indexes 0 to 2, so 3 is the first index outside, and level 0 has
        // no level before it.
        TestFactory factory(3);
        TestGame game(&factory);
        game.Start();
        game.GoToLevel(3);
        EXPECT_FALSE(game.IsLevelSwitchPending());
        game.GoToPreviousLevel();
        EXPECT_FALSE(game.IsLevelSwitchPending());
        game.GoToLevelByName("nowhere");
        EXPECT_FALSE(game.IsLevelSwitchPending());
        game.GoToLastLevel();
        EXPECT_EQ(game.GetPendingLevelIndex(), 2u);
        // No frame runs between the two requests, so the pending index goes from 2 straight to 1.
        game.GoToLevelByName("level1");
        EXPECT_EQ(game.GetPendingLevelIndex(), 1u);
        EXPECT_TRUE(game.IsLevelSwitchPending());
    }

    TEST_F(GameFrameTest, AStartingIndexBeyondTheLevelsStartsAtLevelZero)
    {
        TestFactory factory(3);
        TestGame game(&factory, 7);
        EXPECT_EQ(game.GetStartingLevelIndex(), 0u);
        game.Start();
        EXPECT_EQ(game.GetCurrentLevel()->GetName(), "level0");
    }

    TEST_F(GameFrameTest, AListenerCameraOutsideEveryLayerDoesNotStopTheFrame)
    {
        TestFactory factory;
        TestGame game(&factory);
        game.Start();
        Core::SmartPtr<Marrowgate::Camera> loose = new Marrowgate::Camera(45.0f);
        loose->MakeActiveListener();
        game.Step();
        EXPECT_EQ(game.seenSteps.size(), 1u);
        loose->Release();
    }

    TEST_F(GameFrameTest, ShutdownEndsObjectsThenLevelThenGame)
    {
        TestFactory factory;
        factory.traced = true;
        {
            // The inner scope destroys the game before the last checks. The trace is therefore
            // compared after the destructor, which must not add a second round of end hooks, and
            // GetInstance is asked when no game is left.
            TestGame game(&factory);
            game.Start();
            game.Step();
            Trace().clear();
            game.Shutdown();
            EXPECT_EQ(game.GetCurrentLevel(), nullptr);
        }
        EXPECT_EQ(Trace(), (Strings{"object.OnEnd", "level0.OnEnd", "Game.OnGameEnd"}));
        EXPECT_EQ(Marrowgate::Game::GetInstance(), nullptr);
    }

    // The red of the first texel of the texture of that file.
    uint8_t FirstTexel(const std::string& path)
    {
        Core::SmartPtr<Renderer::ITexture> texture = Renderer::GetTexture(path.c_str(), false);
        // Four bytes a texel make 256 for an 8 by 8 picture. Widening the width first keeps the
        // whole product in size_t.
        std::vector<uint8_t> texels(static_cast<size_t>(texture->GetWidth()) * texture->GetHeight() * 4);
        glBindTexture(GL_TEXTURE_2D, texture->GetTextureId());
        // Rows are written without padding, as the buffer's size assumes; 4 is OpenGL's default
        // and is put back after the read.
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels.data());
        glPixelStorei(GL_PACK_ALIGNMENT, 4);
        glBindTexture(GL_TEXTURE_2D, 0);
        return texels[0];
    }

    TEST_F(GameFrameTest, ALevelSwitchKeepsThePicturesOfTheLevelLeftBehind)
    {
        TestFactory factory;
        TestGame game(&factory);
        game.Start();
        // Every byte of the picture has the same value, so the first texel tells which version of
        // the file was uploaded, whatever the row order.
        const std::string path = TestSupport::WritePng("left_behind.png", 8, 8, std::vector<uint8_t>(8 * 8 * 4, 30));
        EXPECT_EQ(FirstTexel(path), 30);   // nobody holds it afterwards

        // Coming back finds the picture uploaded: the file is not read again.
        TestSupport::WritePng("left_behind.png", 8, 8, std::vector<uint8_t>(8 * 8 * 4, 60));
        game.GoToLevel(1);
        game.Step();
        game.GoToLevel(0);
        game.Step();
        EXPECT_EQ(FirstTexel(path), 30);

        // Let go, the next request reads the file again.
        Renderer::DropUnusedTextures();
        EXPECT_EQ(FirstTexel(path), 60);
    }
}
