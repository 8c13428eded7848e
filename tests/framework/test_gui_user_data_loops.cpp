// GUI controls whose user data leads back to them: a form that is its own
// user data, two forms that hold each other, a button that holds the form it
// lies on. They are freed when the GUI root lets go of its controls (a level
// switch, a loaded game, the game's end) and, below a destroyed control, when
// it is destroyed; a loop a saved game brings back goes with the next load. A
// freed control's userdata in the script holds nothing, in every build; under
// the leak checker a loop that stayed (one a refused load read, too) shows at
// exit.

#include "game_test_fixture.h"
#include "script_test_support.h"

#include "Gui_Button.h"
#include "Gui_Form.h"
#include "Gui_HUD.h"
#include "Lua_ScriptEngine.h"

#include <lua.hpp>

#include <string>
#include <vector>

namespace
{
    using namespace GameTest;
    using namespace ScriptSupport;

    // What a script makes of "form" and "other", two forms on the root, and
    // "button", a button on "form"; and the globals it then holds in a loop.
    struct UserDataLoop
    {
        const char* what;
        const char* make;
        std::vector<const char*> looped;
    };

    const UserDataLoop userDataLoops[] = {
        {"a form that is its own user data", "form:SetUserData(form)", {"form"}},
        {"two forms that hold each other", "form:SetUserData(other) other:SetUserData(form)", {"form", "other"}},
        {"a button that holds its form", "button:SetUserData(form)", {"form", "button"}},
    };

    // How the root comes to let go of its controls; saved is a game saved
    // before the controls were made.
    struct RootEnding
    {
        const char* what;
        void (*end)(TestGame& game, const std::string& saved);
    };

    const RootEnding rootEndings[] = {
        {"a level switch",
         [](TestGame& game, const std::string&) {
             game.GoToLevel(1);
             game.Step();
         }},
        {"a loaded game",
         [](TestGame& game, const std::string& saved) {
             game.LoadGame(saved.c_str());
             game.Step();
         }},
        {"the game's end", [](TestGame& game, const std::string&) { game.Shutdown(); }},
    };

    class GuiUserDataLoops : public GameFixture
    {
    protected:
        void TearDown() override { End(); }

        // A started game, saved, then given the forms and the button, each
        // a global of a new script state.
        void Begin()
        {
            End();
            game = std::make_unique<TestGame>(&factory);
            game->Start();
            game->Step();
            saved = UniqueName("unlooped");
            game->SaveGame(saved.c_str());
            game->Step();
            state = LuaScript::CreateMasterState();
            ASSERT_NE(state, nullptr);
            ASSERT_EQ(DefineDescribe(state), "");
            auto* form = new GUI::Form();
            auto* other = new GUI::Form();
            ASSERT_TRUE(game->GetHUD()->AddForm(form));
            ASSERT_TRUE(game->GetHUD()->AddForm(other));
            auto* button = new GUI::Button();
            form->AddControl(button);
            game->Step();
            SetGlobal(state, "form", form);
            SetGlobal(state, "other", other);
            SetGlobal(state, "button", button);
        }

        void End()
        {
            if (game)
                game->Shutdown();
            game.reset();
            if (state != nullptr)
                lua_close(state);
            state = nullptr;
            if (!saved.empty())
                std::filesystem::remove(SavesFolder() / saved);
            saved.clear();
        }

        bool IsFreed(const char* global) { return Answer(state, std::string(global) + ":GetWidth()").empty(); }

        TestFactory factory;
        std::unique_ptr<TestGame> game;
        lua_State* state = nullptr;
        std::string saved;
    };

    TEST_F(GuiUserDataLoops, TheRootsControlsAreFreedWhenItLetsGoOfThem)
    {
        for (const RootEnding& ending : rootEndings)
        {
            for (const UserDataLoop& loop : userDataLoops)
            {
                SCOPED_TRACE(std::string(loop.what) + ", " + ending.what);
                Begin();
                ASSERT_EQ(RunChunk(state, loop.make), "");
                ending.end(*game, saved);
                for (const char* looped : loop.looped)
                    EXPECT_TRUE(IsFreed(looped)) << looped;
            }
        }
    }

    TEST_F(GuiUserDataLoops, ControlsBelowADestroyedOneAreFreedWithIt)
    {
        for (const char* make : {"button:SetUserData(button)", "button:SetUserData(form)"})
        {
            SCOPED_TRACE(make);
            Begin();
            ASSERT_EQ(RunChunk(state, make), "");
            ASSERT_EQ(RunChunk(state, "form:Destroy()"), "");
            game->Step();
            game->Step();
            EXPECT_TRUE(IsFreed("form"));
            EXPECT_TRUE(IsFreed("button"));
            EXPECT_FALSE(IsFreed("other"));
        }
    }

    TEST_F(GuiUserDataLoops, ALoopASavedGameBringsBackGoesWithTheNextLoad)
    {
        Begin();
        ASSERT_EQ(RunChunk(state, "form:SetName('looped') form:SetUserData(form)"), "");
        const std::string looped = UniqueName("looped");
        game->SaveGame(looped.c_str());
        game->Step();
        // Refused at the physics engine's record, after the GUI's was read.
        const std::vector<char> bytes = ReadBytes(SavesFolder() / looped);
        ASSERT_FALSE(bytes.empty());
        const std::string damaged = UniqueName("damaged");
        WriteBytes(SavesFolder() / damaged, std::vector<char>(bytes.begin(), bytes.end() - 1));
        game->LoadGame(damaged.c_str());
        game->Step();
        std::filesystem::remove(SavesFolder() / damaged);
        EXPECT_FALSE(IsFreed("form")) << "the running game stays";

        for (int load = 0; load < 3; ++load)
        {
            SCOPED_TRACE(load);
            game->LoadGame(looped.c_str());
            game->Step();
            EXPECT_TRUE(IsFreed("form")) << "the form of the game before the load";
            GUI::Control* loaded = game->GetHUD()->FindForm("looped");
            ASSERT_NE(loaded, nullptr);
            EXPECT_EQ(loaded->GetUserData(), loaded);
            SetGlobal(state, "form", loaded);
        }
        game->Shutdown();
        EXPECT_TRUE(IsFreed("form"));
        std::filesystem::remove(SavesFolder() / looped);
    }
}
