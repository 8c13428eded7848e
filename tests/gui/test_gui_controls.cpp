/*
 * Checks single controls inside a live GUI root: where they lie and are clipped, tab order,
 * opacity, font changes and focus. Most tests build a form, add children, change one property and
 * read the result back from the control or from the root. Some results are read straight after the
 * setter, while hover is read only after frames have run, since it depends on the mouse position.
 * Expected rectangles are in screen coordinates, while positions passed to a child count from its
 * parent's client area.
 */
#include "gui_fixture.h"

namespace
{
    using GUI::NRectangle;

    class GuiControlTest : public GuiTest::GuiFixture
    {
    };

    TEST_F(GuiControlTest, AChildsRectanglesFollowItsParentsClientArea)
    {
        GUI::Form* form = AddForm(100, 100);
        auto* child = AddChild<GUI::Control>(form, 10, 10, 30, 20);
        // The client area starts 8 units in from the form's corner, so x is 100 + 8 + 10 = 118.
        EXPECT_EQ(child->GetRectangle(), NRectangle(118, 118, 30, 20));
        form->SetPosition(Math::Vector2D(200, 100));
        EXPECT_EQ(child->GetRectangle(), NRectangle(218, 118, 30, 20));
        // The child's own position stays relative to the parent, so moving the form must not
        // change it.
        EXPECT_EQ(child->GetPosition(), Math::Vector2D(10, 10));
    }

    TEST_F(GuiControlTest, ClippingCutsTheVisibleRectanglesAndTheHover)
    {
        // Client area (28, 28) to (212, 138).
        GUI::Form* form = AddForm(20, 20, 200, 150);
        auto* partly = AddChild<GUI::Control>(form, 170, 50, 40, 20);  // x 198 .. 238
        auto* outside = AddChild<GUI::Control>(form, 300, 50, 40, 20);
        // The client area ends at x 212, so 212 - 198 = 14 of the 40 units stay visible.
        EXPECT_EQ(partly->GetVisibleRectangle(), NRectangle(198, 78, 14, 20));
        EXPECT_EQ(outside->GetVisibleRectangle(), NRectangle());
        EXPECT_EQ(outside->GetVisibleClientRectangle(), NRectangle());

        MoveMouse(215, 85);  // over the cut-off part, on the form's border
        Frames(2);
        EXPECT_EQ(hud->GetHoveredControl(), form);
        MoveMouse(205, 85);
        Frames(2);
        EXPECT_EQ(hud->GetHoveredControl(), partly);

        // Without clipping the child reaches to x 238, so the same point at 215 now hits it
        // instead of the form.
        partly->SetClipMode(GUI::Control::NoClipping);
        MoveMouse(215, 85);
        Frames(2);
        EXPECT_EQ(hud->GetHoveredControl(), partly);
    }

    TEST_F(GuiControlTest, TabIndicesTakeEffectAtTheNextSortAndAreRenumbered)
    {
        GUI::Form* form = AddForm(10, 10);
        auto* elsewhere = AddChild<GUI::Control>(form, 0, 60, 10, 10);
        elsewhere->SetTabStop(false);
        for (int i = 0; i < 3; ++i)
            AddChild<GUI::Control>(form, 0, 20.0f * static_cast<float>(i), 10, 10);
        // A copy keeps the old order for comparison once the form's own list is sorted.
        const GUI::Control::ControlList before = form->GetTabStops().Copy();
        ASSERT_EQ(before.size(), 3u);
        before[1]->SetTabIndex(5);
        EXPECT_EQ(form->GetTabStops().Copy(), before);  // not sorted yet
        // Switching a tab stop on and off again forces the sort yet leaves the same three controls
        // listed. Indices 0, 5, 2 sort to 0, 2, 5 and are then renumbered 0, 1, 2.
        elsewhere->SetTabStop(true);
        elsewhere->SetTabStop(false);
        const GUI::Control::ControlList after = form->GetTabStops().Copy();
        ASSERT_EQ(after.size(), 3u);
        EXPECT_EQ(after[0], before[0]);
        EXPECT_EQ(after[1], before[2]);
        EXPECT_EQ(after[2], before[1]);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(after[static_cast<std::size_t>(i)]->GetTabIndex(), i);
    }

    TEST_F(GuiControlTest, EffectiveOpacityMultipliesOnlyBelowAFadedParent)
    {
        GUI::Form* form = AddForm(10, 10);
        auto* child = AddChild<GUI::Control>(form, 0, 0, 10, 10);
        child->SetOpacity(0.5f);
        EXPECT_FLOAT_EQ(child->GetEffectiveOpacity(), 0.5f);
        form->SetOpacity(0.5f);
        EXPECT_FLOAT_EQ(child->GetEffectiveOpacity(), 0.25f);
        // Values outside 0 to 1 are clamped to the nearer end.
        child->SetOpacity(3.0f);
        EXPECT_FLOAT_EQ(child->GetOpacity(), 1.0f);
        child->SetOpacity(-1.0f);
        EXPECT_FLOAT_EQ(child->GetOpacity(), 0.0f);
    }

    class FontWatcher : public GUI::Control
    {
    public:
        FontWatcher() : Control(Math::Vector2D(0, 0), Math::Vector2D(10, 10)) {}
        void OnFontChanged() override { ++changes; }
        int changes = 0;
    };

    TEST_F(GuiControlTest, SettingTheCurrentFontAgainDoesNothing)
    {
        Core::SmartPtr<FontWatcher> control(new FontWatcher());
        EXPECT_TRUE(control->SetFont("DefaultFont"));
        Engine::BitmapFont* font = control->GetFont().Get();
        ASSERT_NE(font, nullptr);
        EXPECT_TRUE(font->IsLoaded());
        // False means nothing changed, and OnFontChanged must not run a second time.
        EXPECT_FALSE(control->SetFont("DefaultFont"));
        EXPECT_EQ(control->changes, 1);
        EXPECT_EQ(control->GetFont().Get(), font);
    }

    TEST_F(GuiControlTest, HidingOrDisablingTheFocusedControlPassesTheFocusOn)
    {
        GUI::Form* form = AddForm(10, 10);
        auto* a = AddChild<GUI::Button>(form, 0, 0, 40, 20);
        auto* b = AddChild<GUI::Button>(form, 0, 30, 40, 20);
        Frame();
        ASSERT_TRUE(a->IsFocused());
        a->SetVisible(false);
        EXPECT_TRUE(b->IsFocused());
        EXPECT_EQ(hud->GetFocusedControl(), b);
        a->SetVisible(true);
        // Showing a again did not take the focus back from b, but it gives the focus somewhere to
        // go now.
        b->SetEnabled(false);
        // A disabled control keeps its own flag; the root's focus moves on.
        EXPECT_EQ(hud->GetFocusedControl(), a);
        EXPECT_TRUE(a->IsFocused());
    }
}
