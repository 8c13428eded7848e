// GUI controls whose user data leads back to them: a form that is its own
// user data, two forms that hold each other, a button that holds the form it
// lies on, and such loops among forms the root does not hold, reached
// through the user data of one it does. They are freed when the GUI root
// lets go of its controls (a level switch, a loaded game, the game's end)
// and, when a control is destroyed, those that only it led to; a loop a
// saved game brings back goes with the next load. A loop among controls
// outside the root, which nothing would break, is never made. A freed
// control's userdata in the script holds nothing, in every build; under the
// leak checker a loop that stayed (one a refused load read, too) shows at
// exit.

#include "game_test_fixture.h"
#include "script_game_fixture.h"
#include "script_test_support.h"

#include "Core_ClassRegistrar.h"
#include "Gui_Button.h"
#include "Gui_Form.h"
#include "Gui_HUD.h"
#include "Lua_ScriptEngine.h"

#include <lua.hpp>

#include <string>
#include <unordered_set>
#include <vector>

namespace
{
    using namespace GameTest;
    using namespace ScriptSupport;

    // What a script makes of "form" and "other", two forms on the root,
    // "button", a button on "form", and "d", "e" and "f", three forms the
    // root does not hold, and "rb", a radio button the class registry made
    // that the root does not hold either; and the globals it then holds in
    // a loop.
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
        {"two forms outside the root that hold each other, the user data of a form of the root",
         "form:SetUserData(d) d:SetUserData(e) e:SetUserData(d)",
         {"d", "e"}},
        {"a form that is its own user data under a form outside the root, the user data of a form of the root",
         "form:SetUserData(d) d:AddControl(f) f:SetUserData(f)",
         {"d", "f"}},
        {"a form outside the root that is its own user data, the user data of a form of the root",
         "form:SetUserData(d) d:SetUserData(d)",
         {"d"}},
    };

    // Loops a script would make among controls outside the root, which
    // nothing reaches: refused, so that each control goes as soon as the
    // test lets go of it.
    const UserDataLoop refusedLoops[] = {
        {"a radio button the class registry made, its own user data", "rb:SetUserData(rb)", {"rb"}},
        {"a form, its own user data", "d:SetUserData(d)", {"d"}},
        {"two forms, each the other's user data", "d:SetUserData(e) e:SetUserData(d)", {"d", "e"}},
        {"a form, the user data of a control below it", "d:AddControl(f) f:SetUserData(d)", {"d", "f"}},
    };

    // What a script makes, the control it then destroys, the controls freed
    // with it, and those that keep their user data, still reached from the
    // root without it.
    struct DestroyedControl
    {
        const char* make;
        const char* destroyed;
        std::vector<const char*> freed;
        std::vector<const char*> keeping;
    };

    const DestroyedControl destroyedControls[] = {
        {"button:SetUserData(button)", "form", {"form", "button"}, {}},
        {"button:SetUserData(form)", "form", {"form", "button"}, {}},
        {"form:SetUserData(d) d:SetUserData(e) e:SetUserData(d)", "form", {"form", "d", "e"}, {}},
        {"form:SetUserData(d) d:AddControl(f) f:SetUserData(f)", "form", {"form", "d", "f"}, {}},
        {"button:SetUserData(d) d:SetUserData(d)", "button", {"button", "d"}, {}},
        {"form:SetUserData(other) other:SetUserData(other)", "form", {"form"}, {"other"}},
        {"form:SetUserData(d) other:SetUserData(d) d:SetUserData(d)", "form", {"form"}, {"other", "d"}},
        {"button:SetUserData(other) other:SetUserData(button)", "form", {"form"}, {"other", "button"}},
    };

    class GuiUserDataLoops : public GameFixture
    {
    public:
        // The ways the root comes to let go of its controls.
        void SwitchLevel()
        {
            game->GoToLevel(1);
            game->Step();
        }

        // The game saved before the controls were made.
        void LoadTheUnloopedGame()
        {
            game->LoadGame(saved.c_str());
            game->Step();
        }

        // Each load lets go of every control of the game before it and
        // brings back each that was alive when the game was saved.
        void LoadTheLoopedGameTenTimesThenEnd()
        {
            std::vector<const char*> alive;
            for (const char* name : names)
            {
                if (!IsFreed(name))
                    alive.push_back(name);
            }
            const std::string looped = UniqueName("looped");
            game->SaveGame(looped.c_str());
            game->Step();
            for (int load = 0; load < 10; ++load)
            {
                SCOPED_TRACE(load);
                game->LoadGame(looped.c_str());
                game->Step();
                for (const char* name : names)
                    EXPECT_TRUE(IsFreed(name)) << name << " of the game before the load";
                BindReachedControls();
                for (const char* name : alive)
                    EXPECT_FALSE(IsFreed(name)) << name << " of the loaded game";
            }
            game->Shutdown();
            std::filesystem::remove(SavesFolder() / looped);
        }

        void EndTheGame() { game->Shutdown(); }

    protected:
        void TearDown() override { End(); }

        // A started game, saved, then given the forms and the button of the
        // root and the three forms outside it, each a global of a new script
        // state and named after it; the script's chunk makes of them what it
        // will, then the test lets go of them.
        void Begin(const char* make)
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
            GUI::Control::ControlList made{form, other, button};
            for (int outside = 0; outside < 3; ++outside)
                made.emplace_back(new GUI::Form());
            made.emplace_back(dynamic_cast<GUI::Control*>(Core::ClassRegistrar::CreateObject("GUI::RadioButton")));
            for (std::size_t i = 0; i < made.size(); ++i)
            {
                made[i]->SetName(names[i]);
                SetGlobal(state, names[i], made[i].Get());
            }
            ASSERT_EQ(RunChunk(state, make), "");
        }

        void End()
        {
            EndGameThenState(game, state);
            if (!saved.empty())
                std::filesystem::remove(SavesFolder() / saved);
            saved.clear();
        }

        bool IsFreed(const char* global) { return Answer(state, std::string(global) + ":GetWidth()").empty(); }

        bool HoldsUserData(const char* global)
        {
            return Answer(state, std::string(global) + ":GetUserData() ~= nil") == "true";
        }

        // Each control of one of the globals' names that the root reaches,
        // below its forms or through user data, becomes that global.
        void BindReachedControls()
        {
            std::vector<GUI::Control*> pending;
            for (const Core::SmartPtr<GUI::Control>& form : game->GetHUD()->GetControls().Copy())
                pending.push_back(form.Get());
            std::unordered_set<GUI::Control*> reached;
            while (!pending.empty())
            {
                GUI::Control* control = pending.back();
                pending.pop_back();
                if (control == nullptr || !reached.insert(control).second)
                    continue;
                for (const char* name : names)
                {
                    if (control->GetName() == name)
                        SetGlobal(state, name, control);
                }
                for (const Core::SmartPtr<GUI::Control>& child : control->GetChildren().Copy())
                    pending.push_back(child.Get());
                pending.push_back(dynamic_cast<GUI::Control*>(control->GetUserData()));
            }
        }

        // The globals, and the names of the controls they hold.
        const std::vector<const char*> names{"form", "other", "button", "d", "e", "f", "rb"};
        TestFactory factory;
        std::unique_ptr<TestGame> game;
        lua_State* state = nullptr;
        std::string saved;
    };

    struct RootEnding
    {
        const char* what;
        void (GuiUserDataLoops::*end)();
    };

    const RootEnding rootEndings[] = {
        {"a level switch", &GuiUserDataLoops::SwitchLevel},
        {"a loaded game", &GuiUserDataLoops::LoadTheUnloopedGame},
        {"ten loads of a game that holds the loop, then the game's end",
         &GuiUserDataLoops::LoadTheLoopedGameTenTimesThenEnd},
        {"the game's end", &GuiUserDataLoops::EndTheGame},
    };

    TEST_F(GuiUserDataLoops, TheRootsControlsAreFreedWhenItLetsGoOfThem)
    {
        for (const RootEnding& ending : rootEndings)
        {
            for (const UserDataLoop& loop : userDataLoops)
            {
                SCOPED_TRACE(std::string(loop.what) + ", " + ending.what);
                Begin(loop.make);
                (this->*ending.end)();
                for (const char* looped : loop.looped)
                    EXPECT_TRUE(IsFreed(looped)) << looped;
            }
        }
    }

    TEST_F(GuiUserDataLoops, AControlOutsideTheRootIsNeverGivenUserDataLeadingBackToIt)
    {
        for (const UserDataLoop& loop : refusedLoops)
        {
            SCOPED_TRACE(loop.what);
            Begin(loop.make);
            for (const char* looped : loop.looped)
                EXPECT_TRUE(IsFreed(looped)) << looped;
        }
    }

    TEST_F(GuiUserDataLoops, WhatOnlyADestroyedControlReachedIsFreedWithIt)
    {
        for (const DestroyedControl& destroyed : destroyedControls)
        {
            SCOPED_TRACE(std::string(destroyed.make) + ", " + destroyed.destroyed + " destroyed");
            Begin(destroyed.make);
            ASSERT_EQ(RunChunk(state, std::string(destroyed.destroyed) + ":Destroy()"), "");
            game->Step();
            game->Step();
            for (const char* freed : destroyed.freed)
                EXPECT_TRUE(IsFreed(freed)) << freed;
            for (const char* keeping : destroyed.keeping)
                EXPECT_TRUE(HoldsUserData(keeping)) << keeping;
            EXPECT_FALSE(IsFreed("other"));
        }
    }

    TEST_F(GuiUserDataLoops, ALoopASavedGameBringsBackGoesWithTheNextLoad)
    {
        Begin("form:SetName('looped') form:SetUserData(form)");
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
