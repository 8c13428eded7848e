/*
 * Drives the GUI from Lua chunks and compares what they return, as text, with what the C++ side
 * set up. A Lua state is opened for a test once the GUI fixture is up, with the root in it as the
 * global hud; tests push further controls and name them as globals the chunks can use. The results
 * come back through one helper that turns a chunk's first result into a string. The last part
 * builds controls held only by a form's user data and has an event handler drop them in the middle
 * of a call, then asks the scripts whether they are gone.
 */
#include "gui_fixture.h"

#include "Core_ClassRegistrar.h"
#include "Gui_Button.h"
#include "Gui_Folders.h"
#include "Gui_ScriptTables.h"

#include <lua.hpp>

namespace
{
    class GuiScriptTest : public GuiTest::GuiFixture
    {
    protected:
        // The fixture goes first, since the root pushed here comes from it. The script tables are
        // registered before the push, and lua_setglobal takes the pushed value off the stack
        // again.
        void SetUp() override
        {
            GuiFixture::SetUp();
            state = luaL_newstate();
            luaL_openlibs(state);
            GUI::ScriptTables::Register(state);
            hud->PushToScript(state);
            lua_setglobal(state, "hud");
        }

        void TearDown() override
        {
            // Closing the state runs the finalizers of values still in it, so it comes before the
            // fixture's own teardown.
            lua_close(state);
            GuiFixture::TearDown();
        }

        // Runs a chunk; its first result as a string ("nil" for none).
        std::string Run(const char* chunk)
        {
            // Drops the last chunk's results, so that index 1 is this chunk's first result.
            // Further results stay on the stack unread: "return 1, 2" gives "1".
            lua_settop(state, 0);
            if (luaL_dostring(state, chunk) != 0)
                return std::string("error: ") + lua_tostring(state, -1);
            if (lua_gettop(state) == 0 || lua_isnil(state, 1))
                return "nil";
            // Booleans are told apart here because lua_tostring gives null for them.
            if (lua_isboolean(state, 1))
                return lua_toboolean(state, 1) ? "true" : "false";
            // Numbers and strings come back as text, while a table or userdata has no text and
            // answers with its type's name. The text is copied into the returned string before the
            // next call clears the stack.
            return lua_tostring(state, 1) != nullptr ? lua_tostring(state, 1) : lua_typename(state, lua_type(state, 1));
        }

        // Counts the keys held directly by the __index table of the named registry table. lua_next
        // does not follow metatables, so an entry reached only through one would not be counted.
        int EntriesOf(const char* table)
        {
            lua_getfield(state, LUA_REGISTRYINDEX, table);
            lua_getfield(state, -1, "__index");
            int count = 0;
            lua_pushnil(state);
            while (lua_next(state, -2) != 0)
            {
                ++count;
                // Pops the value and leaves the key, from which lua_next goes on. At the end
                // lua_next takes the key off too, which leaves the two tables for the last pop.
                lua_pop(state, 1);
            }
            lua_pop(state, 2);
            return count;
        }

        lua_State* state = nullptr;
    };

    TEST_F(GuiScriptTest, EveryTableHasItsEntries)
    {
        // Exact counts: an entry added to or removed from a table has to be matched here.
        const std::pair<const char*, int> tables[] = {{"HUD", 5},     {"Control", 45},     {"Form", 63},
                                                      {"Button", 45}, {"RadioButton", 47}, {"NRectangle", 19}};
        for (const auto& [name, entries] : tables)
            EXPECT_EQ(EntriesOf(name), entries) << name;
    }

    TEST_F(GuiScriptTest, FormsMadeByTheRegistryAreDrivenFromScripts)
    {
        // The smart pointer keeps the form alive to the end of the test, also after the root has
        // let go of it.
        Core::SmartPtr<Core::Object> made(Core::ClassRegistrar::CreateObject("GUI::Form"));
        made->PushToScript(state);
        lua_setglobal(state, "form");
        Core::SmartPtr<Core::Object> button(Core::ClassRegistrar::CreateObject("GUI::Button"));
        button->PushToScript(state);
        lua_setglobal(state, "button");

        EXPECT_EQ(Run("hud:AddForm(button) return hud:GetForm(0)"), "nil");  // not a form
        EXPECT_EQ(Run("form:SetName('options') hud:AddForm(form) return hud:GetForm('options'):GetName()"), "options");
        EXPECT_EQ(Run("return hud:GetForm(1)"), "nil");
        EXPECT_EQ(Run("return hud:GetForm(-1)"), "nil");
        // The fraction is dropped: 0.7 reaches form 0. Rounded up it would be 1, where there is no
        // form.
        EXPECT_EQ(Run("return hud:GetForm(0.7):GetName()"), "options");
        EXPECT_EQ(Run("return hud:GetForm(true)"), "nil");

        // A call without its argument leaves the height at 10.
        EXPECT_EQ(Run("form:SetCaptionHeight(10) form:SetCaptionHeight() return form:GetCaptionHeight()"), "10");
        // Two, because the form brings its own close button as control 0; the added button is
        // control 1 and index 2 is past the end.
        EXPECT_EQ(Run("form:AddControl(button) return form:GetControlsCount()"), "2");
        EXPECT_EQ(Run("return form:GetControl(1) == nil, form:GetControl(2)"), "false");
        EXPECT_EQ(Run("return form:GetControl(2)"), "nil");
        EXPECT_EQ(Run("return form:GetControl('CloseCloseClose'):GetName()"), "CloseCloseClose");
        EXPECT_EQ(Run("return button:GetParent():GetName()"), "options");

        EXPECT_EQ(Run("form:SetPosition(40, 50) return form:GetPositionY()"), "50");
        EXPECT_EQ(Run("form:SetPosition({X = 7, Y = 9}) return form:GetPosition().X"), "7");
        // A child's opacity is read back multiplied by its parent's: 0.5 * 0.5 = 0.25.
        EXPECT_EQ(Run("form:SetOpacity(0.5) button:SetOpacity(0.5) return button:GetOpacity()"), "0.25");
        EXPECT_EQ(Run("button:SetControlSize({Width = 90, Height = 30}) return button:GetControlSize().Width"), "90");
        // A size that is not a table counts as zero and raises no error.
        EXPECT_EQ(Run("button:SetControlSize(5) return button:GetWidth()"), "0");
        EXPECT_EQ(Run("button:SetEnabled(false) return button:GetEnabled()"), "false");
        EXPECT_EQ(Run("form:SetEnabled(true) return form:GetEnabled()"), "true");
        EXPECT_EQ(Run("form:SetUserData(button) return form:GetUserData():GetParent():GetName()"), "options");
        // Close does not take the form out at once, so the root still finds it until frames have
        // run.
        EXPECT_EQ(Run("form:Close() return hud:GetForm(0):GetName()"), "options");
        Frames(2);  // destroyed at the end of the first, taken out at the start of the second
        EXPECT_EQ(Run("return hud:GetForm(0)"), "nil");
    }

    // A font's or a skin's name is joined to its folder: a name with a
    // separator, or "." or "..", would lead out of it and is not taken.
    TEST_F(GuiScriptTest, AFontOrSkinNameThatWouldLeaveItsFolderIsNotTaken)
    {
        GUI::Form* form = AddForm(10, 20, 200, 100);
        auto* button = AddChild<GUI::Button>(form, 5, 5, 60, 20);
        button->PushToScript(state);
        lua_setglobal(state, "button");
        // Holding a reference keeps the first font's address from being reused, so equal pointers
        // below mean the same font.
        const Core::SmartPtr<Engine::BitmapFont> font = button->GetFont();
        const char* const entries[] = {"SetFont", "SetSkin"};
        // The backslashes are unescaped twice, by C++ and then by Lua: four here are one in the
        // name the entry receives.
        const char* const names[] = {"..\\\\..\\\\Skins", "../Skins", "Font2\\\\Font2", "/tmp", "..", "."};
        for (const char* entry : entries)
        {
            // Skipping the three letters of "Set" turns SetFont into GetFont, so one loop serves
            // both entries.
            const std::string get = std::string("return button:Get") + (entry + 3) + "()";
            const std::string held = Run(get.c_str());
            for (const char* name : names)
            {
                SCOPED_TRACE(std::string(entry) + " " + name);
                EXPECT_EQ(Run((std::string("button:") + entry + "('" + name + "') " + get).c_str()), held);
                EXPECT_EQ(button->GetFont().Get(), font.Get());
            }
        }
        // A name inside the folder is taken.
        EXPECT_EQ(Run("button:SetFont('Font2') return button:GetFont()"), "Font2");
        // Scripts see the short name, while the font itself goes by its full path.
        EXPECT_EQ(button->GetFont()->GetName(), GUI::GetFontPath("Font2"));
        EXPECT_TRUE(button->GetFont()->IsLoaded());
        Frame();
    }

    TEST_F(GuiScriptTest, RectanglesAreCopiesWithTheirOwnEntries)
    {
        GUI::Form* form = AddForm(10, 20, 200, 100);
        form->PushToScript(state);
        lua_setglobal(state, "form");
        EXPECT_EQ(Run("local r = form:GetRectangle() r:Translate(5, 5) return form:GetRectangle():GetLeft()"), "10");
        // The form's top edge is 20 + 100 = 120, as y grows upwards; the client area ends 32 below
        // it.
        EXPECT_EQ(Run("return form:GetClientRectangle():GetTop()"), "88");
        // The far corner, (10 + 200, 20 + 100), counts as inside.
        EXPECT_EQ(Run("local r = form:GetRectangle() return r:IsInside(210, 120), r:IsInside(211, 120)"), "true");
        EXPECT_EQ(Run("local r = form:GetRectangle() return r:IsInside(1)"), "nil");
        // The client area lies within the form, so the intersection is the client area itself, 16
        // narrower than the form's 200.
        EXPECT_EQ(Run("local r = form:GetRectangle() local c = form:GetClientRectangle() "
                      "local i = r:Intersect(r, c) return i:GetWidth()"),
                  "184");
        EXPECT_EQ(Run("local r = form:GetRectangle() r:SetSize({Width = 3, Height = 4}) return r:GetSize().Height"), "4");
        EXPECT_EQ(Run("local r = form:GetRectangle() r:SetSize(nil) return r:IsValid()"), "false");
        EXPECT_EQ(Run("local r = form:GetRectangle() r:LuaZeroize() return r:GetRight()"), "0");
    }

    TEST_F(GuiScriptTest, RadioButtonsAnswerCheckedEntries)
    {
        GUI::Form* form = AddForm(10, 20, 200, 100);
        auto* radio = AddChild<GUI::RadioButton>(form, 5, 5, 13, 13);
        radio->PushToScript(state);
        lua_setglobal(state, "radio");
        EXPECT_EQ(Run("radio:SetChecked(true) return radio:GetChecked()"), "true");
        EXPECT_EQ(Run("radio:SetChecked() return radio:GetChecked()"), "true");
        EXPECT_EQ(Run("radio:SetVisible(false) return radio:GetVisible()"), "false");
        // Hiding the control from a script hides its skin image as well.
        EXPECT_FALSE(radio->GetSkinImage()->IsVisible());
    }

    // A form outside the root, held only as the user data of one in it, and
    // a button and a radio button on it.
    struct HeldThroughUserData
    {
        // Plain pointers that own nothing. The root holds panel, panel's user data holds outside,
        // and outside holds the other two, so all of them may dangle once the handler has run.
        GUI::Form* panel = nullptr;
        GUI::Form* outside = nullptr;
        GUI::Button* button = nullptr;
        GUI::RadioButton* radio = nullptr;
    };

    // A handler that lets go of the controls above.
    struct LettingGo
    {
        void Run(GUI::Control*)
        {
            ++calls;
            // One way or the other, not both: clearing the root also frees the panel that the
            // other branch goes through.
            if (clearRoot)
                GUI::HUD::GetInstance()->Clear();
            else
                scene->panel->SetUserData(nullptr);
        }

        HeldThroughUserData* scene = nullptr;
        bool clearRoot = false;
        int calls = 0;
    };

    class GuiHandlerScriptTest : public GuiScriptTest
    {
    protected:
        HeldThroughUserData Build()
        {
            HeldThroughUserData scene;
            scene.panel = AddForm(10, 20, 200, 100);
            scene.outside = new GUI::Form();
            // From here the user data is what keeps the form alive; it is never added to the root.
            scene.panel->SetUserData(scene.outside);
            scene.button = AddChild<GUI::Button>(scene.outside, 10, 10, 60, 20);
            scene.radio = AddChild<GUI::RadioButton>(scene.outside, 10, 40, 13, 13);
            const std::pair<const char*, GUI::Control*> globals[] = {
                {"outside", scene.outside}, {"button", scene.button}, {"radio", scene.radio}};
            for (const auto& [name, control] : globals)
            {
                // The globals are overwritten on each build, so a chunk reaches the controls of
                // the current scene.
                control->PushToScript(state);
                lua_setglobal(state, name);
            }
            return scene;
        }
    };

    // An entry (or a call of the program) that runs a control's handlers
    // may meet one that lets go of the control's last reference: the root
    // cleared, or the user data that held it dropped. The control, and
    // what held it, end once the entry is done.
    TEST_F(GuiHandlerScriptTest, AControlWhoseHandlerLetsGoOfItEndsOnceTheEntryIsDone)
    {
        // A case sets either chunk or program and leaves the other null. The list is picked by a
        // function because the controls are built anew for each run.
        const struct
        {
            const char* what;
            GUI::EventHandlerList& (*list)(HeldThroughUserData&);
            const char* chunk;                      // the script's entry, or
            void (*program)(HeldThroughUserData&);  // the program's call
        } cases[] = {
            {"a button resized", [](HeldThroughUserData& s) -> GUI::EventHandlerList& { return s.button->resizeHandlers; },
             "button:SetWidth(90)", nullptr},
            {"a form resized", [](HeldThroughUserData& s) -> GUI::EventHandlerList& { return s.outside->resizeHandlers; },
             "outside:SetControlSize({Width = 150, Height = 120})", nullptr},
            {"a form's caption resized, its close button's handler",
             [](HeldThroughUserData& s) -> GUI::EventHandlerList& { return s.outside->GetCloseButton()->resizeHandlers; },
             "outside:SetCaptionHeight(12)", nullptr},
            {"a radio button checked",
             [](HeldThroughUserData& s) -> GUI::EventHandlerList& { return s.radio->checkedChangedHandlers; },
             "radio:SetChecked(true)", nullptr},
            {"a radio button clicked by the program",
             [](HeldThroughUserData& s) -> GUI::EventHandlerList& { return s.radio->checkedChangedHandlers; }, nullptr,
             [](HeldThroughUserData& s) { s.radio->RaiseClick(); }},
            {"a click raised by the program",
             [](HeldThroughUserData& s) -> GUI::EventHandlerList& { return s.button->clickHandlers; }, nullptr,
             [](HeldThroughUserData& s) { s.button->RaiseClick(); }},
        };
        for (const auto& c : cases)
        {
            for (const bool clearRoot : {true, false})
            {
                SCOPED_TRACE(std::string(c.what) + (clearRoot ? ", the root cleared" : ", the user data dropped"));
                // When only the user data was dropped, the panel of the run before is still in the
                // root.
                hud->Clear();
                HeldThroughUserData scene = Build();
                LettingGo handler{&scene, clearRoot};
                GUI::AddEventHandler(c.list(scene), &handler, &LettingGo::Run);
                // The chunks return nothing, so "nil" means the entry came back without an error
                // even though its control was let go of inside it.
                if (c.chunk != nullptr)
                    EXPECT_EQ(Run(c.chunk), "nil");
                else
                    c.program(scene);
                EXPECT_EQ(handler.calls, 1);
                // The globals outlive the controls without keeping them alive: a living control
                // would answer with a number, one that has ended gives nil.
                for (const char* gone : {"outside", "button", "radio"})
                    EXPECT_EQ(Run((std::string("return ") + gone + ":GetWidth()").c_str()), "nil") << gone;
                Frames(2);
            }
        }
    }
}
