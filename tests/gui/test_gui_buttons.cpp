/*
 * Drives push buttons and radio buttons through simulated mouse frames and compares their look,
 * skin state, events, text and image geometry with expected values. Each test starts with a fresh
 * form, puts its controls on it, and changes input or properties. Input set through the fixture
 * reaches the controls only in the next Frame, so most checks follow one or more frames; those on
 * SetEnabled, SetChecked and SetSize read the result straight after the call. Positions of
 * controls count from the form's client origin, while the mouse and the expected corners use GUI
 * coordinates.
 */
#include "gui_fixture.h"

namespace
{
    using GuiTest::Events;
    using GuiTest::EventTrace;

    class GuiButtonTest : public GuiTest::GuiFixture
    {
    protected:
        void SetUp() override
        {
            // The base must run first: it starts the GUI root that AddForm adds the form to.
            GuiFixture::SetUp();
            form = AddForm(20, 20, 300, 200);  // client origin (28, 28)
        }

        // Hovers the client point (x, y) for two frames, then clicks there.
        void ClickAt(float x, float y)
        {
            // Adding 28 turns client coordinates into GUI coordinates: client (15, 55) becomes
            // (43, 83).
            MoveMouse(28 + x, 28 + y);
            Frames(2);
            // Press and release need a frame each, because a frame samples only the held state;
            // set and cleared before one Frame, the press would be lost.
            SetButton(0, true);
            Frame();
            SetButton(0, false);
            Frame();
        }

        GUI::Form* form = nullptr;
    };

    TEST_F(GuiButtonTest, ADisabledButtonIgnoresTheMouseAndLooksDisabled)
    {
        auto* button = AddChild<GUI::Button>(form, 10, 10, 80, 24);
        EventTrace trace;
        trace.Watch(*button);
        button->SetEnabled(false);
        EXPECT_EQ(button->GetLook(), GUI::Button::DisabledLook);
        // Transparent for the hover, and deaf even when its events are raised.
        ClickAt(20, 10);
        // These calls bypass the mouse, so they test the button's own refusal and not just that
        // the hover passes it by.
        GUI::MouseEvent event;
        button->RaiseMouseEnter();
        button->RaiseMouseDown(&event);
        button->RaiseMouseUp(&event);
        button->RaiseMouseLeave();
        button->RaiseClick();
        // Passing true keeps hover and move events in the result; the default would drop them and
        // hide a leak.
        EXPECT_TRUE(trace.Take(true).empty());
        EXPECT_EQ(button->GetLook(), GUI::Button::DisabledLook);
        button->SetEnabled(true);
        EXPECT_EQ(button->GetLook(), GUI::Button::NormalLook);
    }

    TEST_F(GuiButtonTest, TheLookFollowsTheMouseAndTheSkinShowsItsState)
    {
        auto* button = AddChild<GUI::Button>(form, 10, 10, 80, 24);
        auto* other = AddChild<GUI::Button>(form, 10, 50, 80, 24);
        Frame();
        ASSERT_TRUE(button->IsFocused() || other->IsFocused());
        // Either button may hold the initial focus. The test takes the one without it, so that the
        // focused look at the end can only come from the press.
        GUI::Button* unfocused = button->IsFocused() ? other : button;
        const float y = unfocused == button ? 10 : 50;
        // The point lies 2 right of the button's left edge at 38 and 5 above its bottom edge, so y
        // is 43 or 83.
        MoveMouse(40, 28 + y + 5);
        Frames(2);
        EXPECT_EQ(unfocused->GetLook(), GUI::Button::HoverLook);
        EXPECT_EQ(unfocused->GetSkinImage()->GetStateIndex(), 2u);
        SetButton(0, true);
        Frame();
        EXPECT_EQ(unfocused->GetLook(), GUI::Button::PressedLook);
        // The look is checked in the frame of the press, the skin's state index one frame later.
        Frame();
        EXPECT_EQ(unfocused->GetSkinImage()->GetStateIndex(), 1u);
        SetButton(0, false);
        Frame();
        EXPECT_EQ(unfocused->GetLook(), GUI::Button::HoverLook);
        // The press gave it the focus: leaving shows the focused look.
        MoveMouse(250, 150);
        // (250, 150) is still over the form but clear of both buttons, which end at x = 118.
        Frames(2);
        EXPECT_EQ(unfocused->GetLook(), GUI::Button::FocusedLook);
        Frame();
        EXPECT_EQ(unfocused->GetSkinImage()->GetStateIndex(), 3u);
    }

    // Logs the name of each radio button that reports a change, followed by any sibling still
    // checked at that moment. This makes the order of checking and unchecking visible.
    class CheckTrace
    {
    public:
        void Changed(GUI::Control* sender)
        {
            // The cast holds because this handler is attached to radio buttons only.
            auto* radio = static_cast<GUI::RadioButton*>(sender);
            log.push_back(radio->GetName().c_str());
            // The sibling that was checked is still checked here.
            for (const auto& child : radio->GetParent()->GetChildren().Copy())
            {
                // A parent may hold other kinds of control; for those the cast gives null and they
                // are skipped.
                auto* sibling = dynamic_cast<GUI::RadioButton*>(child.Get());
                if (sibling != nullptr && sibling != radio && sibling->IsChecked())
                    log.push_back(std::string("still ") + sibling->GetName().c_str());
            }
        }
        std::vector<std::string> log;
    };

    TEST_F(GuiButtonTest, RadioButtonsOfOneParentFormAGroup)
    {
        CheckTrace checks;
        GUI::RadioButton* radios[3];
        for (int i = 0; i < 3; ++i)
        {
            radios[i] = AddChild<GUI::RadioButton>(form, 10, 10 + 20.0f * static_cast<float>(i), 13, 13);
            const char name[] = {'r', static_cast<char>('0' + i), '\0'};
            radios[i]->SetName(name);
            GUI::AddEventHandler(radios[i]->checkedChangedHandlers, &checks, &CheckTrace::Changed);
        }
        // Disabled before the first Frame, so that the group has to pass over r0 when it picks its
        // initial button.
        radios[0]->SetEnabled(false);
        Frame();
        // The first enabled radio button of the group is checked at once.
        EXPECT_TRUE(radios[1]->IsChecked());
        EXPECT_EQ(checks.log, (std::vector<std::string>{"r1"}));
        checks.log.clear();

        EventTrace clicks;
        clicks.Watch(*radios[2]);
        ClickAt(15, 55);
        EXPECT_TRUE(radios[2]->IsChecked());
        EXPECT_FALSE(radios[1]->IsChecked());
        // The new button reports its change before the old one is unchecked, and the old one
        // reports nothing for losing its check.
        EXPECT_EQ(checks.log, (std::vector<std::string>{"r2", "still r1"}));
        EXPECT_EQ(radios[2]->GetSkinImage()->GetStateIndex(), 8u);  // hover, checked

        // Clicking the checked one raises the click but no change.
        checks.log.clear();
        // Discards the events of the first click, so that the next Take holds the second click
        // alone.
        clicks.Take();
        ClickAt(15, 55);
        EXPECT_TRUE(checks.log.empty());
        EXPECT_EQ(clicks.Take(), (Events{"down0", "click", "afterclick", "up0"}));

        // Unchecking is silent and may leave the group without a checked button.
        radios[2]->SetChecked(false);
        EXPECT_TRUE(checks.log.empty());
        for (GUI::RadioButton* radio : radios)
            EXPECT_FALSE(radio->IsChecked());

        // Another parent is another group.
        GUI::Form* other = AddForm(340, 20, 50, 60);
        auto* loner = AddChild<GUI::RadioButton>(other, 5, 5, 13, 13);
        radios[1]->SetChecked(true);
        // Checked after radios[1]: were the two forms one group, this call would uncheck it.
        loner->SetChecked(true);
        EXPECT_TRUE(radios[1]->IsChecked());
        EXPECT_TRUE(loner->IsChecked());
    }

    TEST_F(GuiButtonTest, TextIsCentredOnTheCentreSliceAndCutAtItsEdge)
    {
        auto* button = AddChild<GUI::Button>(form, 10, 10, 80, 24);
        const GUI::NRectangle centre = button->GetSkinImage()->GetSlice(4);
        const struct
        {
            const char* text;
            bool wide;
        } cases[] = {{"Go", false}, {"A text much wider than the button", true}};
        for (const auto& c : cases)
        {
            button->SetText(c.text);
            Frame();
            const auto& vertices = button->GetTextContext()->vertices;
            ASSERT_FALSE(vertices.empty()) << c.text;
            // The smallest and largest x over all vertices give the horizontal extent of the drawn
            // text.
            float left = vertices.front().x;
            float right = vertices.front().x;
            for (const auto& v : vertices)
            {
                left = std::min(left, v.x);
                right = std::max(right, v.x);
            }
            float w = 0, h = 0;
            button->GetFont()->MeasureString(c.text, w, h);
            if (c.wide)
            {
                // The first glyph's cell starts its left offset before the pen.
                Engine::GlyphRecord first;
                button->GetFont()->GetGlyph(static_cast<unsigned char>(c.text[0]), first);
                EXPECT_GE(left, centre.left + 2 - first.leftOffset - 0.001f) << c.text;
                EXPECT_LE(right, centre.GetRight() + 0.001f) << c.text;
                // Equality shows that the last visible glyph is cut exactly at the edge; dropping
                // whole glyphs could leave a gap.
                EXPECT_FLOAT_EQ(right, centre.GetRight()) << c.text;
            }
            else
            {
                // Half the spare width plus an inset of 2: with a centre 64 wide and text 20 wide,
                // the start is 22 + 2 = 24 from the left. The tolerance below leaves room for the
                // first glyph's own offset.
                const float start = centre.left + (centre.width - w) * 0.5f + 2;
                EXPECT_NEAR(left, start, 2.0f) << c.text;
            }
            EXPECT_FLOAT_EQ(button->GetTextContext()->depth, button->GetZ() + 0.1f);
        }
    }

    TEST_F(GuiButtonTest, ADisabledButtonsTextIsGrey)
    {
        auto* button = AddChild<GUI::Button>(form, 10, 10, 80, 24);
        button->SetText("Off");
        button->SetTextModulationColor(Math::Color(1, 0, 0, 1));
        Frame();
        EXPECT_EQ(button->GetTextContext()->colour, Math::Color(1, 0, 0, 1));
        button->SetEnabled(false);
        Frame();
        // The grey replaces the red set above rather than blending with it.
        const Math::Color grey = button->GetTextContext()->colour;
        EXPECT_FLOAT_EQ(grey.r, 172.0f / 255.0f);
        EXPECT_FLOAT_EQ(grey.g, 168.0f / 255.0f);
        EXPECT_FLOAT_EQ(grey.b, 153.0f / 255.0f);
    }

    TEST_F(GuiButtonTest, AButtonActingForItsParentDrawsACentredArrow)
    {
        // The arrow is a square of side 16, shrunk to the button's width when that is less.
        const struct
        {
            float w, h, side;
        } cases[] = {{100, 40, 16}, {10, 40, 10}};
        for (const auto& c : cases)
        {
            auto* button = AddChild<GUI::Button>(form, 10, 10, c.w, c.h);
            button->SetFocusThroughParent(true);
            Frame();
            const auto& corners = button->GetImageContext()->corners;
            // 38 is the client origin 28 plus the button's 10. The first case gives (38 + 42, 38 +
            // 12) = (80, 50), the second (38, 53).
            const float x = 38 + (c.w - c.side) * 0.5f;
            const float y = 38 + (c.h - c.side) * 0.5f;
            EXPECT_FLOAT_EQ(corners[0].x, x) << c.w;
            EXPECT_FLOAT_EQ(corners[0].y, y) << c.w;
            EXPECT_FLOAT_EQ(corners[2].x - corners[0].x, c.side) << c.w;
            EXPECT_FLOAT_EQ(corners[2].y - corners[0].y, c.side) << c.w;
            // Removes the button before the next case puts another at the same place.
            button->Destroy();
            Frame();
        }
    }

    TEST_F(GuiButtonTest, ResizingAButtonResizesItsSkin)
    {
        auto* button = AddChild<GUI::Button>(form, 10, 10, 80, 24);
        button->SetSize(120, 30);
        // No Frame runs in between, so SetSize itself must pass the new size on to the skin. The
        // borders keep 16 of the width, which leaves 104 for the centre slice.
        EXPECT_FLOAT_EQ(button->GetSkinImage()->GetWidth(), 120.0f);
        EXPECT_FLOAT_EQ(button->GetSkinImage()->GetHeight(), 30.0f);
        EXPECT_FLOAT_EQ(button->GetSkinImage()->GetSlice(4).width, 120.0f - 16.0f);
    }
}
