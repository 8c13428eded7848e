/*
 * Checks how a form lays out its frame, follows the mouse, shows activation, flashes while modal
 * and goes away. Most tests add forms to the fixture's hud; where input matters they set the mouse
 * state first and then run frames, because a press or move takes effect only when a frame updates
 * the hud. Two tests build a form on its own and read its layout without a frame. AddForm hands
 * out raw pointers, so the test that looks at a form after its release holds a smart pointer as
 * well.
 */
#include "gui_fixture.h"

namespace
{
    using GUI::NRectangle;

    class GuiFormTest : public GuiTest::GuiFixture
    {
    };

    TEST_F(GuiFormTest, ANewFormHasItsCaptionBordersAndCloseButton)
    {
        Core::SmartPtr<GUI::Form> form(new GUI::Form());
        EXPECT_EQ(form->GetRectangle(), NRectangle(0, 0, 256, 256));
        // Borders of 8 and a caption of 32 are taken off: 256 - 2 * 8 = 240 wide and 256 - 8 - 32
        // = 216 high.
        EXPECT_EQ(form->GetClientRectangle(), NRectangle(8, 8, 240, 216));
        GUI::Button* close = form->GetCloseButton();
        ASSERT_NE(close, nullptr);
        EXPECT_EQ(close->GetControlSize(), Math::Vector2D(20, 20));
        // The position counts from the client origin, so 226 + 8 = 234 in the rectangle below. 234
        // + 20 = 254 leaves a margin of 2 to the top and right edges, which puts the button in the
        // caption, above the client area.
        EXPECT_EQ(close->GetPosition(), Math::Vector2D(226, 226));
        EXPECT_EQ(close->GetRectangle(), NRectangle(234, 234, 20, 20));
        EXPECT_EQ(close->GetParent(), form.Get());
        EXPECT_FALSE(close->IsTabStop());
        EXPECT_TRUE(form->GetCaptionImage()->IsLoaded());
        EXPECT_EQ(form->GetCaptionImage()->GetStatesCount(), 7u);
        EXPECT_EQ(form->GetFontName(), "DefaultFont");
    }

    TEST_F(GuiFormTest, TheCloseButtonFollowsTheCaptionHeight)
    {
        Core::SmartPtr<GUI::Form> form(new GUI::Form());
        // The side shrinks with a low caption but stops growing at 20: captions of 32 and 40 give
        // the same button.
        const std::pair<float, float> cases[] = {{10, 8}, {3, 2}, {40, 20}, {32, 20}};
        for (const auto& [caption, side] : cases)
        {
            form->SetCaptionHeight(caption);
            EXPECT_EQ(form->GetCloseButton()->GetControlSize(), Math::Vector2D(side, side)) << caption;
        }
    }

    TEST_F(GuiFormTest, ResizingRelaysTheBordersAndKeepsTheCloseButtonInTheCorner)
    {
        GUI::Form* form = AddForm(0, 0, 256, 256);
        form->SetSize(300, 200);
        EXPECT_FLOAT_EQ(form->GetBorderImage(2)->GetWidth(), 8.0f);
        // The side borders fill what the caption and the bottom border leave: 200 - 32 - 8 = 160.
        EXPECT_FLOAT_EQ(form->GetBorderImage(2)->GetHeight(), 160.0f);
        EXPECT_FLOAT_EQ(form->GetBorderImage(3)->GetHeight(), 160.0f);
        EXPECT_FLOAT_EQ(form->GetCaptionImage()->GetWidth(), 300.0f);
        // The margin of 2 survives the resize: 300 - 20 - 2 = 278 and 200 - 20 - 2 = 178.
        EXPECT_EQ(form->GetCloseButton()->GetRectangle(), NRectangle(278, 178, 20, 20));
    }

    TEST_F(GuiFormTest, TheCaptionDragsTheFormUnlessOnlyControlsShow)
    {
        GUI::Form* form = AddForm(50, 50, 200, 150);  // caption y 168 .. 200
        // A press at y 180 hits the caption and one at 100 lies below it. The last case presses
        // the caption again, but with only the controls showing it must not drag.
        const struct
        {
            float pressY;
            bool showOnlyControls;
            bool drags;
        } cases[] = {{180, false, true}, {100, false, false}, {180, true, false}};
        for (const auto& c : cases)
        {
            // The first case moves the form, so each case has to start from the same place.
            form->SetPosition(Math::Vector2D(50, 50));
            form->SetShowOnlyControls(c.showOnlyControls);
            MoveMouse(100, c.pressY);
            Frames(2);
            SetButton(0, true);
            Frame();
            MoveMouse(130, c.pressY - 20);
            Frame();
            SetButton(0, false);
            Frame();
            // The mouse goes from x 100 to 130 and down by 20, so a dragged form ends at (50 + 30,
            // 50 - 20) = (80, 30).
            const Math::Vector2D expected = c.drags ? Math::Vector2D(80, 30) : Math::Vector2D(50, 50);
            EXPECT_EQ(form->GetPosition(), expected) << c.pressY << " " << c.showOnlyControls;
            EXPECT_FALSE(form->IsDragging());
        }
    }

    TEST_F(GuiFormTest, AFormDrawsActiveOrInactive)
    {
        GUI::Form* back = AddForm(10, 10, 150, 100);
        GUI::Form* front = AddForm(200, 10, 150, 100);
        Frame();
        // The form added last is the active one until another is pressed.
        EXPECT_EQ(front->GetDrawnColor(), GUI::Form::ActiveColor);
        EXPECT_EQ(back->GetDrawnColor(), GUI::Form::InactiveColor);
        MoveMouse(50, 40);
        Frames(2);
        SetButton(0, true);
        Frames(2);
        SetButton(0, false);
        EXPECT_EQ(back->GetDrawnColor(), GUI::Form::ActiveColor);
        EXPECT_EQ(front->GetDrawnColor(), GUI::Form::InactiveColor);
    }

    TEST_F(GuiFormTest, AModalFormFlashesForEightTenthsOfASecond)
    {
        GUI::Form* other = AddForm(10, 10, 150, 100);
        auto* button = AddChild<GUI::Button>(other, 10, 10, 60, 20);
        GUI::Form* modal = AddForm(200, 10, 150, 100);
        modal->SetModal(true);
        MoveMouse(40, 35);  // on the button of the other form
        Frames(2);
        // A modal form does not keep the mouse from hovering over a control of another form; it is
        // the press that is refused and starts the flash.
        ASSERT_EQ(hud->GetHoveredControl(), button);
        // Frames of 1/64 s: the colour switches in every 7th frame, once
        // more than 0.1 s have run, and the flash ends in the 52nd, once
        // more than 0.8 s have.
        const float dt = 1.0f / 64.0f;
        SetButton(0, true);
        Frame(dt);
        SetButton(0, false);
        ASSERT_TRUE(modal->IsFlashing());
        // The press frame is entry 0, so the size at the end is the number of frames the flash
        // took. The limit of 100 ends the loop if the flash never does.
        std::vector<bool> inactive = {modal->GetDrawnColor() == GUI::Form::InactiveColor};
        while (modal->IsFlashing() && inactive.size() < 100)
        {
            Frame(dt);
            inactive.push_back(modal->GetDrawnColor() == GUI::Form::InactiveColor);
        }
        ASSERT_EQ(inactive.size(), 52u);
        // (frame + 1) / 7 counts the switches so far: frames 1 to 6 are inactive, 7 to 13 active,
        // 14 to 20 inactive. The last frame is left out here and checked below.
        for (std::size_t frame = 0; frame + 1 < inactive.size(); ++frame)
            EXPECT_EQ(inactive[frame], ((frame + 1) / 7) % 2 == 0) << "frame " << frame + 1;
        EXPECT_FALSE(inactive.back());
        EXPECT_EQ(modal->GetDrawnColor(), GUI::Form::ActiveColor);
    }

    TEST_F(GuiFormTest, TheCloseButtonDestroysTheFormAtTheEndOfTheUpdate)
    {
        GUI::Form* form = AddForm(10, 10, 200, 150);
        // Keeps the form alive past its release, so the count at the end can be read; 1 means that
        // nobody else still holds it.
        const Core::SmartPtr<GUI::Form> watch(form);
        const NRectangle close = form->GetCloseButton()->GetRectangle();
        MoveMouse(close.left + 5, close.bottom + 5);
        Frames(2);
        SetButton(0, true);
        Frame();
        SetButton(0, false);
        // Emptied before the frame that handles the click, so what is queued afterwards was drawn
        // in that very frame.
        queue->ClearScreenObjects();
        Frame();
        EXPECT_EQ(hud->GetDestroyedControls().size(), 1u);
        EXPECT_TRUE(IsQueued(form->GetCaptionImage()->GetContext().Get()));
        Frame();
        EXPECT_TRUE(hud->GetControls().Empty());
        EXPECT_EQ(watch->GetReferenceCount(), 1);
    }

    TEST_F(GuiFormTest, ASecondModalFormTakesOverTheModalSlot)
    {
        GUI::Form* first = AddForm(10, 10, 150, 100);
        GUI::Form* second = AddForm(200, 10, 150, 100);
        first->SetModal(true);
        Frame();
        second->SetModal(true);
        // The slot changes hands inside SetModal, before a frame runs; the move to the end of the
        // control list is checked only after one.
        EXPECT_FALSE(first->IsModal());
        EXPECT_TRUE(second->IsModal());
        EXPECT_EQ(hud->GetActiveControl(), second);
        EXPECT_EQ(hud->GetModalForm(), second);
        Frame();
        EXPECT_EQ(hud->GetControls().Copy().back().Get(), second);
        second->SetModal(false);
        EXPECT_EQ(hud->GetModalForm(), nullptr);
    }
}
