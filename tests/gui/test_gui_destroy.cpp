// Destroyed controls: the update that destroys them lets go of the user data
// of each and of every control the root reaches only through them, however
// many are destroyed in it and however many updates destroyed controls
// before; a control the root still reaches otherwise keeps its own. What
// the root keeps is freed with its Clear. The attached list loses the
// destroyed controls and keeps the order of the rest.

#include "gui_fixture.h"

#include <algorithm>
#include <map>
#include <utility>

namespace
{
    using Names = std::vector<std::string>;

    // A control that writes its name down when it is freed.
    template <class Base>
    class Watched : public Base
    {
    public:
        Watched(const char* name, Names& freedNames) : freed(freedNames) { this->SetName(name); }
        ~Watched() override { freed.push_back(this->GetName().c_str()); }

        Names& freed;
    };

    // Who holds whom as user data.
    using UserData = std::vector<std::pair<const char*, const char*>>;

    class GuiDestroyTest : public GuiTest::GuiFixture
    {
    protected:
        // The forms A, B and C in the root, the button a on A and b on B,
        // and the forms X and Y outside the root, held by nothing but the
        // user data given.
        void Make(const UserData& userData)
        {
            std::vector<Core::SmartPtr<GUI::Control>> outside;
            for (const char* name : {"A", "B", "C"})
                AddToRoot(name);
            for (const auto& [name, form] : {std::pair{"a", "A"}, std::pair{"b", "B"}})
            {
                auto* button = new Watched<GUI::Button>(name, freed);
                controls[form]->AddControl(button);
                controls[name] = button;
            }
            for (const char* name : {"X", "Y"})
            {
                outside.emplace_back(new Watched<GUI::Form>(name, freed));
                controls[name] = outside.back().Get();
            }
            for (const auto& [holder, held] : userData)
                controls[holder]->SetUserData(controls[held]);
            // The close buttons are not watched: freed with their forms.
            Frame();
        }

        void AddToRoot(const char* name)
        {
            auto* form = new Watched<GUI::Form>(name, freed);
            form->SetSize(150, 100);
            hud->AddForm(form);
            controls[name] = form;
        }

        bool IsFreed(const std::string& name) const
        {
            return std::find(freed.begin(), freed.end(), name) != freed.end();
        }

        // Each of the names freed, each of keeping alive and holding its
        // user data, and every control freed once the root is cleared.
        void ExpectFreedAndKeeping(const std::vector<const char*>& freedNow, const std::vector<const char*>& keeping)
        {
            for (const char* name : freedNow)
                EXPECT_TRUE(IsFreed(name)) << name;
            for (const char* name : keeping)
            {
                ASSERT_FALSE(IsFreed(name)) << name;
                EXPECT_NE(controls[name]->GetUserData(), nullptr) << name;
            }
            hud->Clear();
            for (const char* name : {"A", "B", "C", "a", "b", "X", "Y"})
                EXPECT_TRUE(IsFreed(name)) << name << " after the root's Clear";
        }

        std::map<std::string, GUI::Control*> controls;
        Names freed;
    };

    TEST_F(GuiDestroyTest, ControlsDestroyedInOneUpdateLetGoOfWhatOnlyTheyReached)
    {
        const struct
        {
            const char* what;
            UserData userData;
            std::vector<const char*> destroyed;
            std::vector<const char*> freed;
            std::vector<const char*> keeping;
        } cases[] = {
            {"two forms that hold each other", {{"A", "B"}, {"B", "A"}}, {"A", "B"}, {"A", "a", "B", "b"}, {}},
            {"a loop outside the root that both lead to",
             {{"A", "X"}, {"B", "X"}, {"X", "Y"}, {"Y", "X"}},
             {"A", "B"},
             {"A", "a", "B", "b", "X", "Y"},
             {}},
            {"a loop outside the root that a form still in the root leads to too",
             {{"A", "X"}, {"C", "X"}, {"X", "X"}},
             {"A", "B"},
             {"A", "a", "B", "b"},
             {"C", "X"}},
            {"buttons that hold the other destroyed form", {{"a", "B"}, {"b", "A"}}, {"A", "B"}, {"A", "a", "B", "b"}, {}},
            {"a form and its own button, the button its own user data", {{"a", "a"}}, {"a", "A"}, {"A", "a"}, {}},
            {"a form destroyed twice, its button its own user data", {{"a", "a"}}, {"A", "A"}, {"A", "a"}, {}},
            {"a button of the destroyed form in a loop with a form still in the root",
             {{"a", "C"}, {"C", "a"}},
             {"A"},
             {"A"},
             {"C", "a"}},
        };
        for (const auto& each : cases)
        {
            SCOPED_TRACE(each.what);
            freed.clear();
            Make(each.userData);
            for (const char* name : each.destroyed)
                controls[name]->Destroy();
            Frames(2);
            ExpectFreedAndKeeping(each.freed, each.keeping);
        }
    }

    TEST_F(GuiDestroyTest, EachOfSuccessiveDestroyingUpdatesLetsGoOfWhatOnlyItsControlsReached)
    {
        // The first update's walk of the root reaches a and C; the later
        // ones reach them no more.
        Make({{"a", "a"}, {"C", "X"}, {"X", "X"}});
        controls["B"]->Destroy();
        Frames(2);
        EXPECT_TRUE(IsFreed("B"));
        EXPECT_FALSE(IsFreed("a"));
        controls["A"]->Destroy();
        Frames(2);
        EXPECT_TRUE(IsFreed("A"));
        EXPECT_TRUE(IsFreed("a"));
        controls["C"]->Destroy();
        Frames(2);
        ExpectFreedAndKeeping({"C", "X"}, {});
    }

    TEST_F(GuiDestroyTest, TheAttachedListKeepsTheOrderOfTheControlsLeft)
    {
        std::vector<GUI::Form*> forms;
        for (int i = 0; i < 6; ++i)
        {
            forms.push_back(AddForm(10.0f * static_cast<float>(i), 0));
            AddChild<GUI::Button>(forms.back(), 10, 10, 60, 20);
        }
        Frame();
        std::vector<GUI::Control*> expected = hud->GetAttachedControls();
        ASSERT_EQ(expected.size(), 18u);  // a form, its close button and its button each

        // Two thirds of the list leave it.
        for (const int gone : {1, 3, 4, 2})
        {
            const GUI::Form* form = forms[static_cast<std::size_t>(gone)];
            expected.erase(std::remove_if(expected.begin(), expected.end(),
                                          [form](const GUI::Control* c) { return c == form || c->GetParent() == form; }),
                           expected.end());
            forms[static_cast<std::size_t>(gone)]->Destroy();
        }
        Frame();
        EXPECT_EQ(hud->GetAttachedControls(), expected);

        // Moved to another form, a control comes last; a control put on one
        // outside the root is attached too, and goes when it is freed.
        GUI::Control* moved = forms[0]->GetControl(1);
        forms[5]->AddControl(moved);
        expected.erase(std::find(expected.begin(), expected.end(), moved));
        expected.push_back(moved);
        Core::SmartPtr<GUI::Control> outside(new GUI::Control(Math::Vector2D(0, 0), Math::Vector2D(64, 64)));
        const GUI::Button* onOutside = AddChild<GUI::Button>(outside.Get(), 0, 0, 10, 10);
        EXPECT_EQ(hud->GetAttachedControls().back(), onOutside);
        outside = nullptr;
        Frame();
        EXPECT_EQ(hud->GetAttachedControls(), expected);
    }
}
