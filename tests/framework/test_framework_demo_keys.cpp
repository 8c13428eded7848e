// The framework demo's level switch on a key, with the key fed to the game's
// keyboard through its change records.

#include "game_test_fixture.h"

#include "../../examples/FrameworkDemo_Game.h"

namespace
{
    class SteppedDemo : public FrameworkDemo::DemoGame
    {
    public:
        using DemoGame::UpdateFrame;
    };

    class FrameworkDemoKeysTest : public GameTest::GameFixture
    {
    protected:
        // The key is triggered in this frame; OnUpdate reads it as the frame
        // does after the keyboard's update.
        void Trigger(SteppedDemo& game, uint8_t virtualKey)
        {
            game.GetKeyboard()->SetChangedKeys({virtualKey}, {Input::KeyRecord{1, 1, 1, 1, 0}});
            game.OnUpdate(1.0f / 60.0f);
            game.GetKeyboard()->SetChangedKeys({}, {});
        }

        static std::string LevelName(SteppedDemo& game) { return GameTest::Str(game.GetCurrentLevel()->GetName()); }
    };

    TEST_F(FrameworkDemoKeysTest, SpaceAndNGoToTheNextLevelAndWrapToTheFirst)
    {
        SteppedDemo game;
        game.Update();   // builds the first level
        ASSERT_NE(game.GetCurrentLevel(), nullptr);
        EXPECT_EQ(LevelName(game), "meadow");

        game.OnUpdate(1.0f / 60.0f);   // no key, no switch
        EXPECT_FALSE(game.IsLevelSwitchPending());

        Trigger(game, 0x20);   // space
        EXPECT_TRUE(game.IsLevelSwitchPending());
        game.UpdateFrame(1.0f / 60.0f);
        EXPECT_EQ(LevelName(game), "cavern");
        EXPECT_EQ(game.GetCurrentLevel()->GetLayersCount(), 3u);

        Trigger(game, 'N');   // from the last level back to the first
        game.UpdateFrame(1.0f / 60.0f);
        EXPECT_EQ(LevelName(game), "meadow");
        game.Shutdown();
    }
}
