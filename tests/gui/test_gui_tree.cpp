// A control lies in one place at a time: among one parent's children or
// among the root's forms. Putting it somewhere takes it out of where it was,
// and a control that outlives the form it lay on points at no freed form.
// Run under AddressSanitizer, a freed form read shows at once.

#include "gui_fixture.h"

#include <algorithm>

namespace
{
    using GuiTest::Events;
    using GuiTest::EventTrace;

    // A form that counts its updates and its deletion.
    class WatchedForm : public GUI::Form
    {
    public:
        explicit WatchedForm(int& deathCount) : deaths(deathCount) {}
        ~WatchedForm() override { ++deaths; }
        void UpdateSelf(float dt) override
        {
            ++updates;
            GUI::Form::UpdateSelf(dt);
        }

        int& deaths;
        int updates = 0;
    };

    class GuiTreeTest : public GuiTest::GuiFixture
    {
    protected:
        WatchedForm* AddWatchedForm(float x, float y)
        {
            auto* form = new WatchedForm(deaths);
            form->SetSize(150, 100);
            form->SetPosition(Math::Vector2D(x, y));
            hud->AddForm(form);
            return form;
        }

        // Closes the form and runs the frames after which it is freed.
        void CloseAndFree(GUI::Form* form)
        {
            const int before = deaths;
            form->Close();
            Frames(2);
            ASSERT_EQ(deaths, before + 1);
        }

        // A frame first: a control put on another form is laid out there at
        // the end of the next update.
        void ClickOn(const GUI::Control& control)
        {
            Frame();
            const GUI::NRectangle at = control.GetVisibleRectangle();
            Click(at.left + at.width / 2, at.bottom + at.height / 2);
        }

        int Attachments(const GUI::Control* control) const
        {
            const auto& attached = hud->GetAttachedControls();
            return static_cast<int>(std::count(attached.begin(), attached.end(), control));
        }

        int deaths = 0;
    };

    TEST_F(GuiTreeTest, ACloseButtonStaysOnItsFormAndItsClickNeverReachesTheFreedForm)
    {
        WatchedForm* first = AddWatchedForm(10, 10);
        GUI::Form* second = AddForm(200, 10, 150, 100);
        const Core::SmartPtr<GUI::Button> close(first->GetCloseButton());
        second->AddControl(close.Get());
        EXPECT_EQ(close->GetParent(), first);
        EXPECT_EQ(first->FindControl("CloseCloseClose"), close.Get());
        EXPECT_EQ(second->GetControlsCount(), 1);

        // Once its form is gone the button is a plain one: it may go on
        // another form, and its click closes nothing.
        CloseAndFree(first);
        EXPECT_EQ(close->GetParent(), nullptr);
        second->AddControl(close.Get());
        ASSERT_EQ(close->GetParent(), second);
        EventTrace trace;
        trace.Watch(*close);
        ClickOn(*close);
        const Events events = trace.Take();
        EXPECT_NE(std::find(events.begin(), events.end(), "click"), events.end());
        Frames(2);
        EXPECT_EQ(hud->GetControls().Size(), 1u);
        EXPECT_EQ(hud->GetControls()[0].Get(), second);
    }

    TEST_F(GuiTreeTest, AControlThatOutlivesItsFormMovesOntoAnotherForm)
    {
        const struct
        {
            const char* way;
            bool tabStop;
            bool destroyedBeforeItsForm;
        } ways[] = {
            {"a tab stop left by its closed form", true, false},
            {"a control out of the tab order left by its closed form", false, false},
            {"destroyed before its form", true, true},
        };
        for (const auto& way : ways)
        {
            SCOPED_TRACE(way.way);
            WatchedForm* first = AddWatchedForm(10, 10);
            WatchedForm* second = AddWatchedForm(200, 10);
            const Core::SmartPtr<GUI::Button> held(AddChild<GUI::Button>(first, 10, 10, 60, 20));
            held->SetTabStop(way.tabStop);
            if (way.destroyedBeforeItsForm)
            {
                held->Destroy();
                Frames(2);
                EXPECT_EQ(first->GetControlsCount(), 1);
            }
            CloseAndFree(first);
            EXPECT_EQ(held->GetParent(), nullptr);
            second->AddControl(held.Get());
            EXPECT_EQ(held->GetParent(), second);
            EXPECT_EQ(second->GetControlsCount(), 2);
            ClickOn(*held);
            CloseAndFree(second);
        }
    }

    TEST_F(GuiTreeTest, AFormMovedBetweenTheRootAndAnotherFormIsInOnePlaceAndUpdatedOncePerFrame)
    {
        WatchedForm* inner = AddWatchedForm(10, 10);
        GUI::Form* outer = AddForm(200, 10, 180, 150);
        auto updatesInAFrame = [&] {
            const int before = inner->updates;
            Frame();
            return inner->updates - before;
        };

        outer->AddControl(inner);
        EXPECT_EQ(inner->GetParent(), outer);
        EXPECT_EQ(hud->GetControls().Size(), 1u);
        EXPECT_EQ(Attachments(inner), 1);
        EXPECT_EQ(updatesInAFrame(), 1);

        for (int again = 0; again < 2; ++again)
        {
            SCOPED_TRACE(again == 0 ? "out of the form into the root" : "into the root once more");
            hud->AddForm(inner);
            EXPECT_EQ(inner->GetParent(), nullptr);
            EXPECT_EQ(outer->GetControlsCount(), 1);
            EXPECT_EQ(hud->GetControls().Size(), 2u);
            EXPECT_EQ(hud->GetControls().Copy().back().Get(), inner);
            EXPECT_EQ(Attachments(inner), 1);
            EXPECT_EQ(updatesInAFrame(), 1);
        }
    }

    TEST_F(GuiTreeTest, AClosedFormPutBackBeforeTheNextFrameStaysWhereItWasPut)
    {
        for (const bool intoTheRoot : {true, false})
        {
            SCOPED_TRACE(intoTheRoot ? "into the root" : "into another form");
            deaths = 0;
            WatchedForm* closed = AddWatchedForm(10, 10);
            GUI::Form* outer = AddForm(200, 10, 180, 150);
            closed->Close();
            Frame();
            ASSERT_EQ(hud->GetDestroyedControls().size(), 1u);
            if (intoTheRoot)
                EXPECT_TRUE(hud->AddForm(closed));
            else
                outer->AddControl(closed);
            EXPECT_TRUE(hud->GetDestroyedControls().empty());
            const int before = closed->updates;
            Frames(2);
            EXPECT_EQ(closed->updates - before, 2);
            EXPECT_EQ(closed->GetParent(), intoTheRoot ? nullptr : outer);
            EXPECT_EQ(hud->GetControls().Size(), intoTheRoot ? 2u : 1u);
            EXPECT_EQ(deaths, 0);
            hud->Clear();
        }
    }
    // A saved game holds controls with at most Control::MaxDepth parents
    // above them: a control whose subtree would reach deeper is not added,
    // so that every tree saves a game that loads.
    TEST_F(GuiTreeTest, NoControlIsAddedDeeperThanASavedGameHolds)
    {
        GUI::Form* form = AddForm(10, 10);
        std::vector<GUI::Control*> chain{form};  // chain[k] has k parents
        while (static_cast<int32_t>(chain.size()) <= GUI::Control::MaxDepth)
        {
            auto* below = new GUI::Control(Math::Vector2D(1, 1), Math::Vector2D(100, 100));
            chain.back()->AddControl(below);
            ASSERT_EQ(below->GetParent(), chain.back()) << chain.size();
            chain.push_back(below);
        }

        // A control with a child of its own: two levels.
        const Core::SmartPtr<GUI::Control> pair(new GUI::Control(Math::Vector2D(1, 1), Math::Vector2D(50, 50)));
        pair->AddControl(new GUI::Control(Math::Vector2D(1, 1), Math::Vector2D(20, 20)));
        const Core::SmartPtr<GUI::Control> single(new GUI::Button());
        const int32_t deepest = GUI::Control::MaxDepth;
        const struct
        {
            GUI::Control* child;
            int32_t under;  // the parents above the new parent
            bool added;
        } cases[] = {
            {single.Get(), deepest, false},
            {single.Get(), deepest - 1, true},
            {pair.Get(), deepest - 1, false},
            {pair.Get(), deepest - 2, true},
        };
        for (const auto& c : cases)
        {
            SCOPED_TRACE(c.under);
            GUI::Control* parentBefore = c.child->GetParent();
            chain[static_cast<std::size_t>(c.under)]->AddControl(c.child);
            EXPECT_EQ(c.child->GetParent(), c.added ? chain[static_cast<std::size_t>(c.under)] : parentBefore);
        }

        // The deepest tree the program can build, a button at its bottom,
        // saves a record that loads.
        Core::MemoryFile file;
        hud->Save(file);
        hud->Clear();
        Core::MemoryFile record(file.GetData(), file.GetSize());
        EXPECT_TRUE(hud->Load(record));
        Frames(2);
    }
}
