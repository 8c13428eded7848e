// A level switch asked while a load takes the running game over (its
// level's OnEnd, an object's OnEnd, a GUI control let go with the old HUD,
// the factory's reset) is carried out after the load, never dropped.

#include "game_test_fixture.h"

#include "Gui_Form.h"
#include "Gui_HUD.h"

#include <filesystem>
#include <string>

namespace
{
    using namespace GameTest;

    // Which take-over hook asks for the switch, once.
    struct TakeOverAsk
    {
        std::string hook;
        // Stays false while the test sets its levels up, so the hooks that run during those
        // earlier switches do not use up the one request.
        bool armed = false;
        bool asked = false;
    };

    // One state shared by the hooks and the test body, since the hooks run inside engine calls
    // that have no way to pass it along. It outlives a test, so TearDown puts it back.
    TakeOverAsk& TakeOverAskNow()
    {
        static TakeOverAsk ask;
        return ask;
    }

    // Neither the running level (0) nor the saved one (1), so ending up here can only come from
    // the hook's request.
    constexpr uint32_t takeOverTarget = 2;

    void AskSwitchFrom(const char* hook)
    {
        TakeOverAsk& ask = TakeOverAskNow();
        if (!ask.armed || ask.asked || ask.hook != hook)
            return;
        // Set before the request, so a hook reached again, even from inside GoToLevel, asks
        // nothing more.
        ask.asked = true;
        if (Marrowgate::Game* game = Marrowgate::Game::GetInstance())
            game->GoToLevel(takeOverTarget);
    }

    class TakeOverObject : public Marrowgate::GameObject
    {
    public:
        void OnEnd() override { AskSwitchFrom("object OnEnd"); }
        const char* GetClassName() const override { return "Marrowgate::GameObject"; }
    };

    class TakeOverLevel : public Marrowgate::Level
    {
    public:
        void OnEnd() override { AskSwitchFrom("level OnEnd"); }
        const char* GetClassName() const override { return "Marrowgate::Level"; }
    };

    class TakeOverForm : public GUI::Form
    {
    public:
        // The test keeps no reference to the form, so this runs when its last holder lets it go.
        ~TakeOverForm() override { AskSwitchFrom("control destructor"); }
        const char* GetClassName() const override { return "GUI::Form"; }
    };

    class TakeOverFactory : public TestFactory
    {
    public:
        Marrowgate::Level* CreateLevel(uint32_t index) override
        {
            if (index >= count)
                return nullptr;
            // Counted after the range check, so a refused index leaves the count as it was and the
            // test can compare exact numbers.
            ++created;
            Marrowgate::Level* level = MakeLevelOfThreeLayers<TakeOverLevel>(index);
            auto* object = new TakeOverObject();
            object->SetName("object");
            level->GetLayer(1)->AddGameObject(object);
            return level;
        }

        // The base reset finishes first, so the request comes from a factory that is already
        // reset.
        void ResetLevelData() override
        {
            TestFactory::ResetLevelData();
            AskSwitchFrom("factory ResetLevelData");
        }
    };

    class SwitchAskedInTakeOver : public GameFixture, public ::testing::WithParamInterface<const char*>
    {
    protected:
        void TearDown() override
        {
            // Without this, the next hook's test would start with armed and asked already true,
            // and its own hook would return early.
            TakeOverAskNow() = TakeOverAsk();
            // The name is empty when the body never reached its first lines, and the path would
            // then be the saves folder itself.
            if (!saveName.empty())
                std::filesystem::remove(SavesFolder() / saveName);
        }

        std::string saveName;
    };

    TEST_P(SwitchAskedInTakeOver, IsCarriedOutAfterTheLoad)
    {
        TakeOverAskNow().hook = GetParam();
        saveName = UniqueName("takeover_switch");
        // The full names of parameterised tests hold slashes, and one left in the name would be
        // read as a folder separator.
        for (char& c : saveName)
        {
            if (c == '/')
                c = '_';
        }
        // Declared before the game, which works with its address, so that it is destroyed after
        // it.
        TakeOverFactory factory;
        TestGame game(&factory);
        game.Start();
        game.GoToLevel(1);
        game.Step();
        ASSERT_EQ(game.GetCurrentLevelIndex(), 1u);
        ASSERT_TRUE(game.SaveGame(saveName.c_str())) << game.SaveRefusal();
        game.Step();

        // Level 0 now runs while the save holds level 1, so the load has a different level to
        // replace.
        game.GoToLevel(0);
        game.Step();
        ASSERT_EQ(game.GetCurrentLevelIndex(), 0u);
        auto* form = new TakeOverForm();
        ASSERT_TRUE(game.GetHUD()->AddForm(form));
        game.Step();

        // Armed only now: the next hook of the chosen name to run is the one the load sets off.
        TakeOverAskNow().armed = true;
        ASSERT_TRUE(game.LoadGame(saveName.c_str()));
        const int createdBefore = factory.created;
        game.Step();
        ASSERT_TRUE(TakeOverAskNow().asked) << "the hook never ran during the load";
        // The load was taken (the saved level 1 replaced level 0), and the
        // switch asked while it took over followed it.
        EXPECT_EQ(game.GetCurrentLevelIndex(), takeOverTarget);
        // Exactly one level may come from the factory in this step. A second one would mean that
        // the load or the switch built a level too many.
        EXPECT_EQ(factory.created, createdBefore + 1);
        EXPECT_FALSE(game.IsLevelSwitchPending());
        ASSERT_NE(game.GetCurrentLevel(), nullptr);
        EXPECT_EQ(Str(game.GetCurrentLevel()->GetName()), "level2");
        // One more step shows that the request is spent and that nothing moves the game on from
        // level 2.
        game.Step();
        EXPECT_EQ(game.GetCurrentLevelIndex(), takeOverTarget);
        game.Shutdown();
    }

    // These strings must match the ones given to AskSwitchFrom letter for letter; a misspelt one
    // fails at the check that the hook ran.
    INSTANTIATE_TEST_SUITE_P(Hooks, SwitchAskedInTakeOver,
                             ::testing::Values("level OnEnd", "object OnEnd", "control destructor",
                                               "factory ResetLevelData"),
                             [](const ::testing::TestParamInfo<const char*>& info) {
                                 std::string name = info.param;
                                 // Test names may hold only letters, digits and underscores, so
                                 // "level OnEnd" becomes "level_OnEnd".
                                 for (char& c : name)
                                 {
                                     if (c == ' ')
                                         c = '_';
                                 }
                                 return name;
                             });

    // The load itself, without a request in its take-over, keeps the switch
    // the saved game was waiting for and no other.
    TEST_F(SwitchAskedInTakeOver, WithoutAnAskTheLoadedGameKeepsItsOwnPendingSwitch)
    {
        saveName = UniqueName("takeover_plain");
        TakeOverFactory factory;
        TestGame game(&factory);
        game.Start();
        game.GoToLevel(1);
        game.Step();
        ASSERT_TRUE(game.SaveGame(saveName.c_str()));
        game.Step();
        game.GoToLevel(0);
        game.Step();
        // The hooks stay unarmed here, and the save was made after the switch to level 1 was
        // carried out, so level 1 with nothing pending is the expected end.
        ASSERT_TRUE(game.LoadGame(saveName.c_str()));
        game.Step();
        EXPECT_EQ(game.GetCurrentLevelIndex(), 1u);
        EXPECT_FALSE(game.IsLevelSwitchPending());
        game.Shutdown();
    }
}
