/*
 * Drives the hud with simulated mouse and keys and checks which control gets which events, and who
 * is hovered, captured, focused, active or modal. Each test starts from one form with one button
 * whose events land in a trace; a test sets input, runs frames and takes the trace, which also
 * empties it. Hovering has to settle before a press, so the mouse is moved some frames ahead of
 * the button. Later tests cover the lifetime of controls: a destroyed control is released by a
 * later frame, and the hud must not keep a pointer to it.
 */
#include "gui_fixture.h"

namespace
{
    using GuiTest::Events;
    using GuiTest::EventTrace;

    // A form at (20, 20) of 200 by 150 (client origin (28, 28)) holding a
    // button at client (10, 10) of 80 by 24: on screen (38, 38) to (118, 62).
    class GuiInputTest : public GuiTest::GuiFixture
    {
    protected:
        // The base SetUp has to come first, since AddForm needs the hud. The closing frame lets
        // the hud take in the new form before a test sends input.
        void SetUp() override
        {
            GuiFixture::SetUp();
            form = AddForm(20, 20);
            button = AddChild<GUI::Button>(form, 10, 10, 80, 24);
            trace.Watch(*button);
            Frame();
        }

        // The mouse over the button, hovered from the next frame on.
        void HoverButton()
        {
            MoveMouse(60, 50);
            Frame();
            Frame();
            // Throws away what the approach raised, so a test sees only its own events. Passing
            // true also takes the hover and move events, which a plain Take() leaves out.
            trace.Take(true);
        }

        // Sets the button and runs one frame to deliver it. The frame time can be chosen because
        // telling a double click from a single one depends on elapsed time.
        void Press(int b = 0, float dt = FrameTime)
        {
            SetButton(b, true);
            Frame(dt);
        }

        void Release(int b = 0, float dt = FrameTime)
        {
            SetButton(b, false);
            Frame(dt);
        }

        GUI::Form* form = nullptr;
        GUI::Button* button = nullptr;
        EventTrace trace;
    };

    TEST_F(GuiInputTest, AClickRaisesDownThenClickAfterClickAndUp)
    {
        MoveMouse(60, 50);
        Frame();
        // The second frame is needed: the hovered control, and with it the enter event, follows a
        // move with a delay.
        Frame();
        EXPECT_EQ(trace.Take(), (Events{"enter"}));
        Press();
        EXPECT_EQ(trace.Take(), (Events{"down0"}));
        Release();
        // The click comes before the up event, so an up handler can rely on the click handlers
        // having run.
        EXPECT_EQ(trace.Take(), (Events{"click", "afterclick", "up0"}));
    }

    TEST_F(GuiInputTest, ReleasingOutsideGivesLeaveAndUpButNoClick)
    {
        HoverButton();
        Press();
        MoveMouse(150, 100);  // over the form, off the button
        Frames(2);
        EXPECT_EQ(trace.Take(), (Events{"down0", "leave"}));
        // Leaving does not end the capture: the button still holds the mouse, which is why it
        // receives the up event although the pointer is over the form.
        EXPECT_EQ(hud->GetCapturedControl(), button);
        Release();
        EXPECT_EQ(trace.Take(), (Events{"up0"}));
    }

    TEST_F(GuiInputTest, ASecondClickCountsAsDoubleOnlyInsideItsWindow)
    {
        // The window has two ends: a second click after 0.05 s is too early and one after 0.7 s
        // too late, so both count as single clicks.
        const struct
        {
            float gap;
            bool isDouble;
        } cases[] = {{0.3f, true}, {0.05f, false}, {0.7f, false}};
        const float dt = 0.025f;
        for (const auto& c : cases)
        {
            HoverButton();
            // 40 frames of 0.025 s make one second, longer than the largest gap tried.
            Frames(40, dt);  // any earlier click is long forgotten
            trace.Take();
            Press(0, dt);
            Release(0, dt);
            // The second release comes gap seconds after the first.
            const int waiting = static_cast<int>(c.gap / dt + 0.5f) - 2;
            // The second press and release take a frame each, hence the 2 taken off: a gap of 0.3
            // s is 12 frames, 10 of them waiting. Adding 0.5 before the cast rounds, so a quotient
            // just under 12 does not become 11.
            Frames(waiting, dt);
            Press(0, dt);
            Release(0, dt);
            // A double click replaces the click events of the second release; its down and up
            // events stay the same.
            const Events second = c.isDouble ? Events{"doubleclick", "afterdoubleclick", "up0"}
                                             : Events{"click", "afterclick", "up0"};
            Events expected = {"down0", "click", "afterclick", "up0", "down0"};
            expected.insert(expected.end(), second.begin(), second.end());
            EXPECT_EQ(trace.Take(), expected) << "gap " << c.gap;
        }
    }

    TEST_F(GuiInputTest, TheRightButtonClicksToo)
    {
        HoverButton();
        Press(2);
        Release(2);
        // The down and up events carry the button number, but the click events are the same as for
        // the left button.
        EXPECT_EQ(trace.Take(), (Events{"down2", "click", "afterclick", "up2"}));
    }

    TEST_F(GuiInputTest, RestingRaisesHoverAndMovingRaisesMove)
    {
        HoverButton();
        Frames(2);
        // One event for each frame: at rest every frame raises hover, and below every frame with a
        // movement raises move instead.
        EXPECT_EQ(trace.Take(true), (Events{"hover", "hover"}));
        MoveMouse(62, 50);
        Frame();
        MoveMouse(64, 51);
        Frame();
        EXPECT_EQ(trace.Take(true), (Events{"move3", "move3"}));
    }

    TEST_F(GuiInputTest, APressStartedElsewhereHandsTheCaptureOnButNeverClicks)
    {
        MoveMouse(350, 280);  // over nothing
        Frame();
        Press();
        EXPECT_EQ(hud->GetCapturedControl(), nullptr);
        MoveMouse(60, 50);
        Frame();
        // With the mouse button already held, the control under the pointer takes the capture, but
        // it never saw the press, so the release must not count as a click.
        EXPECT_EQ(hud->GetCapturedControl(), button);
        Frame();
        Release();
        const Events events = trace.Take();
        EXPECT_EQ(std::count(events.begin(), events.end(), "click"), 0);
        EXPECT_EQ(std::count(events.begin(), events.end(), "down0"), 0);
    }

    TEST_F(GuiInputTest, ADisabledControlIsTransparentForTheMouse)
    {
        button->SetEnabled(false);
        MoveMouse(60, 50);
        Frames(2);
        // The point lies on the disabled button, yet the form underneath is hovered. The button
        // gets no events at all, not even hover or move.
        EXPECT_EQ(hud->GetHoveredControl(), form);
        Press();
        Release();
        EXPECT_TRUE(trace.Take(true).empty());
    }

    TEST_F(GuiInputTest, UpdateOrderGivesParentsThenChildrenRisingZ)
    {
        GUI::Form* second = AddForm(250, 100, 100, 100);
        Frame();
        // The close buttons are children too: form, close button, button.
        EXPECT_FLOAT_EQ(form->GetZ(), 1.0f);
        EXPECT_FLOAT_EQ(form->GetCloseButton()->GetZ(), 2.0f);
        EXPECT_FLOAT_EQ(button->GetZ(), 3.0f);
        EXPECT_FLOAT_EQ(second->GetZ(), 4.0f);
    }

    TEST_F(GuiInputTest, PressingTheFormBehindBringsItToTheFront)
    {
        GUI::Form* front = AddForm(100, 50, 200, 150);  // overlaps the first form
        Frame();
        EXPECT_EQ(hud->GetActiveControl(), front);
        MoveMouse(40, 120);  // only the first form is here
        Frame();
        Press();
        // Activation and order change at different times: the press makes the form active at once,
        // but it moves to the end of the list, which is the front, only with the release.
        EXPECT_EQ(hud->GetActiveControl(), form);
        EXPECT_EQ(hud->GetControls().Copy().back().Get(), front);
        Release();
        EXPECT_EQ(hud->GetControls().Copy().back().Get(), form);
        MoveMouse(150, 100);  // where both forms lie
        Frame();
        // Both forms cover this point, so the hovered one shows that the new order also decides
        // who gets the mouse.
        EXPECT_EQ(hud->GetHoveredControl(), form);
    }

    TEST_F(GuiInputTest, AModalFormBlocksTheOthersAndFlashesWhenTheyArePressed)
    {
        GUI::Form* modal = AddForm(200, 120, 180, 150);
        auto* modalButton = AddChild<GUI::Button>(modal, 10, 10, 80, 24);
        EventTrace modalTrace;
        modalTrace.Watch(*modalButton);
        modal->SetModal(true);
        Frame();
        ASSERT_TRUE(modalButton->IsFocused());
        // Focusing a control behind the modal form still succeeds, but the keyboard goes to the
        // modal form: Enter below clicks its button and not this one.
        button->SetFocus();
        ASSERT_TRUE(button->IsFocused());

        TriggerKey(GUI::Control::EnterKey);
        Frame();
        EXPECT_TRUE(trace.Take().empty());
        // A click by key raises only the click event, without down, afterclick or up.
        EXPECT_EQ(modalTrace.Take(), (Events{"click"}));

        HoverButton();
        Press();
        Release();
        EXPECT_TRUE(trace.Take(true).empty());
        EXPECT_TRUE(modal->IsFlashing());

        MoveMouse(240, 150);  // the modal form's button works
        Frames(2);
        Press();
        Release();
        EXPECT_EQ(modalTrace.Take(), (Events{"enter", "down0", "click", "afterclick", "up0"}));
    }

    TEST_F(GuiInputTest, TabSkipsADisabledTabStopAndWraps)
    {
        GUI::Form* fresh = AddForm(220, 10, 150, 120);
        for (int i = 0; i < 3; ++i)
            AddChild<GUI::Button>(fresh, 5, 5 + 25.0f * static_cast<float>(i), 40, 20);
        // The close button is no tab stop, so index 0 is the first button added here and index 2
        // the last.
        GUI::Control* a = fresh->GetTabStops()[0].Get();
        GUI::Control* c = fresh->GetTabStops()[2].Get();
        fresh->GetTabStops()[1]->SetEnabled(false);
        Frame();
        EXPECT_EQ(hud->GetFocusedControl(), a);
        TriggerKey(GUI::Control::TabKey);
        Frame();
        // From stop 0 the focus passes over the disabled stop 1 to stop 2; the next Tab finds
        // nothing behind it and wraps to 0.
        EXPECT_EQ(hud->GetFocusedControl(), c);
        EXPECT_FALSE(a->IsFocused());
        TriggerKey(GUI::Control::TabKey);
        Frame();
        EXPECT_EQ(hud->GetFocusedControl(), a);
        EXPECT_FALSE(c->IsFocused());
        // The form that lost the activation keeps no focus.
        EXPECT_FALSE(button->IsFocused());
    }

    TEST_F(GuiInputTest, PressingAControlOutsideTheTabOrderFocusesTheTabStopAtItsIndex)
    {
        auto* other = AddChild<GUI::Button>(form, 10, 40, 80, 24);
        auto* plain = AddChild<GUI::Button>(form, 100, 10, 80, 24);
        // Taken out of the tab order but given index 0, which is also the index of the fixture's
        // button. A press on it therefore focuses that button.
        plain->SetTabStop(false);
        plain->SetTabIndex(0);
        Frame();
        // Moves the focus away from stop 0 first, otherwise the press could not be seen to bring
        // it back.
        TriggerKey(GUI::Control::TabKey);
        Frame();
        ASSERT_EQ(hud->GetFocusedControl(), other);
        ASSERT_EQ(plain->GetTabIndex(), 0);
        MoveMouse(140, 50);
        Frames(2);
        Press();
        EXPECT_EQ(form->GetCurrentTabStop(), 0);
        EXPECT_TRUE(button->IsFocused());
        EXPECT_FALSE(other->IsFocused());
    }

    // Destroys a control from inside its own click event, while the hud is still busy delivering
    // it.
    struct SelfDestroyer
    {
        void OnClick(GUI::Control* sender) { sender->Destroy(); }
    };

    // Counts its destructions in an int owned by the test, which must outlive the button because
    // only a reference is kept.
    class CountedButton : public GUI::Button
    {
    public:
        explicit CountedButton(int& count) : deaths(count) {}
        ~CountedButton() override { ++deaths; }
        int& deaths;
    };

    TEST_F(GuiInputTest, AControlDestroyedByItsOwnClickIsDrawnOnceMoreThenReleased)
    {
        int deaths = 0;
        auto* doomed = new CountedButton(deaths);
        doomed->SetSize(80, 24);
        doomed->SetPosition(Math::Vector2D(100, 10));
        form->AddControl(doomed);
        SelfDestroyer destroyer;
        GUI::AddEventHandler(doomed->clickHandlers, &destroyer, &SelfDestroyer::OnClick);
        MoveMouse(140, 50);
        Frames(2);
        Press();
        queue->ClearScreenObjects();
        Release();
        // Destroy() only marks the control: the frame of the click still draws it, though the hud
        // has already let go of it as hovered, focused and captured. Its memory must stay valid
        // until that frame is over.
        EXPECT_TRUE(IsQueued(doomed->GetSkinImage()->GetContext().Get()));
        EXPECT_NE(hud->GetHoveredControl(), doomed);
        EXPECT_NE(hud->GetFocusedControl(), doomed);
        EXPECT_NE(hud->GetCapturedControl(), doomed);
        EXPECT_EQ(deaths, 0);
        queue->ClearScreenObjects();
        Frame();
        // The next frame releases it, so doomed dangles from here on and must not be used.
        EXPECT_EQ(deaths, 1);
        EXPECT_EQ(form->GetControlsCount(), 2);
    }

    TEST_F(GuiInputTest, AControlDestroyedWhileCapturedGetsNoRelease)
    {
        HoverButton();
        Press();
        ASSERT_EQ(hud->GetCapturedControl(), button);
        button->Destroy();
        Frame();
        EXPECT_EQ(hud->GetCapturedControl(), nullptr);
        Release();
        // The capture was dropped with the control, so the later release has no receiver and the
        // trace ends with the press.
        EXPECT_EQ(trace.Take(), (Events{"down0"}));
    }

    TEST_F(GuiInputTest, AModalFormClosedWhileItsButtonIsHeldLeavesNoPointerBehind)
    {
        GUI::Form* modal = AddForm(200, 120, 180, 150);
        auto* modalButton = AddChild<GUI::Button>(modal, 10, 10, 80, 24);
        modal->SetModal(true);
        MoveMouse(240, 150);
        Frames(2);
        Press();
        ASSERT_EQ(hud->GetCapturedControl(), modalButton);
        modal->Close();
        Frame();
        Frame();  // the form is released here
        // The form and its button are gone by now. Their addresses are only compared here and must
        // not be followed.
        for (GUI::Control* pointer : {hud->GetActiveControl(), hud->GetSelectedControl(), hud->GetFocusedControl(),
                                      hud->GetCapturedControl(), hud->GetHoveredControl(), hud->GetModalForm()})
            EXPECT_TRUE(pointer != modal && pointer != modalButton);
        EXPECT_EQ(hud->GetControls().Size(), 1u);
        // Letting go of the button after its control is gone must find nobody to deliver to, and
        // further frames must run as usual.
        Release();
        Frames(2);
    }

    TEST_F(GuiInputTest, ARootForgetsAControlThatIsDeletedBehindItsBack)
    {
        Core::SmartPtr<GUI::Control> loose(static_cast<GUI::Control*>(GUI::Control::Create()));
        hud->AttachControl(loose.Get());
        hud->SetFocusedControl(loose.Get());
        hud->SetSelectedControl(loose.Get());
        hud->SetModalForm(loose.Get());
        // Drops the last reference without any Destroy(), so the control's own end has to clear
        // each pointer the root holds to it.
        loose = nullptr;
        EXPECT_EQ(hud->GetFocusedControl(), nullptr);
        EXPECT_EQ(hud->GetSelectedControl(), nullptr);
        EXPECT_EQ(hud->GetModalForm(), nullptr);
        // The root does not fall back to the form that is still there; it simply has no active
        // control.
        EXPECT_EQ(hud->GetActiveControl(), nullptr);
        EXPECT_EQ(hud->GetAttachedControls().size(), 3u);  // the form, its close button and the button
        Frame();
    }

    TEST_F(GuiInputTest, TheTreeRefusesLoopsAndMovesAChildBetweenParents)
    {
        GUI::Form* other = AddForm(230, 20, 150, 150);
        // Adding a control that already has a parent moves it: the old parent loses it in the same
        // call.
        other->AddControl(button);
        EXPECT_EQ(button->GetParent(), other);
        EXPECT_EQ(form->GetControlsCount(), 1);  // the close button only
        EXPECT_EQ(other->FindControl(""), button);
        EXPECT_EQ(other->FindControl("CloseCloseClose"), other->GetCloseButton());

        auto* inner = AddChild<GUI::Button>(button, 2, 2, 10, 10);
        inner->AddControl(other);  // an ancestor: refused
        inner->AddControl(inner);
        button->AddControl(nullptr);
        EXPECT_EQ(other->GetParent(), nullptr);
        EXPECT_EQ(inner->GetControlsCount(), 0);
        // The button has one child, so only index 0 is valid; others give null instead of failing.
        EXPECT_EQ(button->GetControl(1), nullptr);
        EXPECT_EQ(button->GetControl(-1), nullptr);
        EXPECT_EQ(button->GetControl(0), inner);
        Frames(2);
    }

    TEST_F(GuiInputTest, OnlyFormsAreAddedAsTopLevelControls)
    {
        Core::SmartPtr<GUI::Control> plain(new GUI::Button());
        // The base type is accepted by the compiler, so the refusal happens at run time and shows
        // in the return value. The smart pointer still owns the button afterwards.
        EXPECT_FALSE(hud->AddForm(plain.Get()));
        EXPECT_FALSE(hud->AddForm(nullptr));
        EXPECT_EQ(hud->GetControls().Size(), 1u);
        EXPECT_EQ(hud->GetForm(1), nullptr);
        EXPECT_EQ(hud->GetForm(-1), nullptr);
        EXPECT_EQ(hud->GetForm(0), form);
    }

    TEST_F(GuiInputTest, TheSystemCursorShowsOutsideTheWindowAndTheRootsCursorInside)
    {
        form->SetVisible(false);
        MoveMouse(300, 200);
        Frame();
        EXPECT_FALSE(hud->IsSystemCursorShown());
        EXPECT_EQ(hud->GetCursorManager()->GetCursor().Get(), hud->GetDefaultCursor());
        MoveMouseOutside();
        Frame();
        EXPECT_TRUE(hud->IsSystemCursorShown());

        hud->ShowCursor(false);
        Frame();
        EXPECT_EQ(hud->GetCursorManager()->GetCursor().Get(), nullptr);
        queue->ClearScreenObjects();
        Frame();
        // The form is hidden and the cursor switched off, so a frame has nothing left to draw.
        EXPECT_TRUE(Queued().empty());
        hud->Clear();
        // Clear() removes the controls but leaves the cursor setting as it was.
        EXPECT_FALSE(hud->IsCursorShown());
        EXPECT_TRUE(hud->GetControls().Empty());
        EXPECT_EQ(hud->GetActiveControl(), nullptr);
    }
}
