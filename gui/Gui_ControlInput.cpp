// A control's frame: the root's hover and capture, the mouse position and
// the button and key edges of the frame turned into the control's events.

#include "Gui_Control.h"

#include "Gui_Cursor.h"
#include "Gui_Display.h"
#include "Gui_HUD.h"
#include "Gui_RadioButton.h"
#include "Input_Keyboard.h"
#include "Input_Mouse.h"


namespace GUI
{
    namespace
    {
        // Button indices for Input::Mouse. FirstButton counts from Left to Right, so these three
        // must stay consecutive; NoButton lies beyond them.
        constexpr int Left = 0;
        constexpr int Middle = 1;
        constexpr int Right = 2;
        constexpr int NoButton = 3;

        bool KeyTriggered(int code)
        {
            Input::Keyboard* keyboard = Input::GetKeyboard();
            return keyboard != nullptr && keyboard->IsTriggered(code);
        }

        // The first button, in the order left, middle, right, for which
        // test holds; -1 when none.
        int FirstButton(bool (Input::Mouse::*test)(int) const)
        {
            Input::Mouse* mouse = Input::GetMouse();
            if (mouse == nullptr)
                return -1;
            for (int button = Left; button <= Right; ++button)
            {
                if ((mouse->*test)(button))
                    return button;
            }
            return -1;
        }

        bool ButtonTest(bool (Input::Mouse::*test)(int) const, int button)
        {
            Input::Mouse* mouse = Input::GetMouse();
            return mouse != nullptr && (mouse->*test)(button);
        }

        MouseEvent MakeEvent(int button, const Math::Vector2D& at)
        {
            MouseEvent event;
            event.button = button;
            event.x = at.x;
            event.y = at.y;
            return event;
        }
    }

    // ------------------------------------------------------------- the frame

    void Control::Update(float dt)
    {
        // Keeps the control alive until the frame ends, even if a handler drops the last other
        // reference.
        const Core::SmartPtr<Control> hold = HoldWhileHandlersRun();
        UpdateHeld(dt);
    }

    void Control::UpdateHeld(float dt)
    {
        PrefetchChildren(3);
        if (frontChild.Get() != nullptr)
        {
            const std::size_t front = children.IndexOf(frontChild.Get());
            if (front < children.Size())
            {
                children.MoveToBack(front);
                frontChild = nullptr;
            }
        }
        zOrderCounter += 1.0f;
        UpdateZOrder();
        ProcessRemovals();
        // Runs once in a control's life: the flag is saved in the record, so a loaded control that
        // has already had its first frame does not move the focus again.
        if (firstUpdate)
        {
            FocusFirstTabStop();
            CheckDefaultRadioButton();
            firstUpdate = false;
        }
        UpdateMouseState();

        HUD* hud = HUD::GetInstance();
        // Only a top-level control that is the HUD's active one answers Tab, so its children do
        // not each advance the focus for the same key press.
        if (parent == nullptr && hud != nullptr && hud->GetActiveControl() == this && KeyTriggered(TabKey))
            FocusNext();
        // Enter raises the click alone: no after-click event follows, and the double-click timing
        // is left untouched.
        if (!IsBlocked() && focused && enterClicks && KeyTriggered(EnterKey))
            RaiseClick();
        if (IsHovered() && !IsCapturedByOther())
        {
            UpdateCursor();
            if (!IsBlocked() && !entered)
            {
                entered = true;
                RaiseMouseEnter();
            }
        }
        // While another control has the capture or a modal form blocks this one, entered stays
        // true and the leave event waits until neither holds.
        if (!IsCapturedByOther() && !IsBlocked() && !IsMouseOver() && entered)
        {
            entered = false;
            RaiseMouseLeave();
        }
        // Asked again because the enter and leave handlers above may have changed the hover or the
        // capture.
        if (IsHovered() && !IsCapturedByOther())
        {
            HandleHover();
            HandleMouseMove();
            HandlePress();
        }
        // The timer runs only after a first click. With a maximum of 0.5 and frames of 0.2 it
        // reads 0.2, 0.4, 0.6: a release at 0.4 can still make a double click, one at 0.6 is a
        // single click, and without a release the next frame drops the pending click.
        if (doubleClickTimer > doubleClickMaxTime)
        {
            clickPending = false;
            doubleClickTimer = 0.0f;
        }
        else if (clickPending)
        {
            doubleClickTimer += dt;
        }
        // Depends on the capture, not the hover, so a release outside the control still reaches
        // it.
        if (IsCaptured())
            HandleRelease();
        // Must follow the hover and move steps: stored earlier, it would equal mousePosition and
        // no move would ever be seen.
        previousMousePosition = mousePosition;
        UpdateSelf(dt);
        children.ForEach([dt](Control& child) { child.UpdateHeld(dt); });
        Draw(dt);
    }

    void Control::UpdateMouseState()
    {
        mouseOver = IsHovered();
        mousePosition = GUI::GetMousePosition();
    }

    bool Control::IsHovered() const
    {
        const HUD* hud = HUD::GetInstance();
        return hud != nullptr && hud->GetHoveredControl() == this;
    }

    bool Control::IsCaptured() const
    {
        const HUD* hud = HUD::GetInstance();
        return hud != nullptr && hud->GetCapturedControl() == this;
    }

    bool Control::IsCapturedByOther() const
    {
        const HUD* hud = HUD::GetInstance();
        return hud != nullptr && hud->GetCapturedControl() != nullptr && hud->GetCapturedControl() != this;
    }

    bool Control::IsBlocked() const
    {
        const HUD* hud = HUD::GetInstance();
        if (hud == nullptr || hud->GetModalForm() == nullptr)
            return false;
        // Looks one level up only: under a modal form, the form itself and the controls whose
        // direct parent it is stay unblocked.
        return hud->GetModalForm() != this && hud->GetModalForm() != parent;
    }

    void Control::UpdateCursor()
    {
        if (IsBlocked() || !IsEnabledInHierarchy() || !IsMouseOver())
            return;
        if (CursorManager* manager = CursorManager::GetInstance())
            manager->SetCursor(cursor);
    }

    // Hover and move exclude each other: both compare the position with last frame's, and only one
    // of the two can hold.
    void Control::HandleHover()
    {
        if (!IsBlocked() && IsMouseOver() && mousePosition == previousMousePosition)
            RaiseMouseHover();
    }

    void Control::HandleMouseMove()
    {
        if (IsBlocked() || !IsMouseOver() || mousePosition == previousMousePosition)
            return;
        // Left wins over right and right over middle, unlike FirstButton, which asks middle before
        // right.
        int button = NoButton;
        if (ButtonTest(&Input::Mouse::IsPressed, Left))
            button = Left;
        else if (ButtonTest(&Input::Mouse::IsDown, Right))
            button = Right;
        else if (ButtonTest(&Input::Mouse::IsDown, Middle))
            button = Middle;
        // The event lives on the stack, so handlers must not keep its address after they return.
        MouseEvent event = MakeEvent(button, mousePosition);
        RaiseMouseMove(&event);
    }

    void Control::HandlePress()
    {
        const int down = FirstButton(&Input::Mouse::IsDown);
        if (!IsMouseOver() || down < 0)
            return;
        // A press on a blocked control only flashes the modal form; pressed is not set, so
        // HandleRelease does not take it for the start of a click.
        if (IsBlocked())
        {
            if (HUD* hud = HUD::GetInstance())
                hud->FlashModalForm();
            return;
        }
        pressed = true;
        MouseEvent event = MakeEvent(down, mousePosition);
        RaiseMouseDown(&event);
    }

    void Control::HandleRelease()
    {
        const int released = FirstButton(&Input::Mouse::IsUp);
        if (IsBlocked() || !pressed || released < 0)
            return;
        pressed = false;
        // entered was cleared earlier in the frame if the mouse had left, so letting go outside
        // raises mouse up but no click.
        if (entered)
        {
            // With limits of 0.1 and 0.5, a second release 0.3 after the first is a double click.
            // One after 0.05 is too soon: it counts as another single click and restarts the wait.
            // After a double click nothing is pending, so a third release starts over.
            if (clickPending && doubleClickMinTime <= doubleClickTimer && doubleClickTimer <= doubleClickMaxTime)
            {
                clickPending = false;
                RaiseDoubleClick();
                RaiseAfterDoubleClick();
            }
            else
            {
                clickPending = true;
                RaiseClick();
                RaiseAfterClick();
            }
            doubleClickTimer = 0.0f;
        }
        MouseEvent event = MakeEvent(released, mousePosition);
        RaiseMouseUp(&event);
    }

    // ---------------------------------------------------------------- events

    Core::SmartPtr<Control> Control::HoldWhileHandlersRun()
    {
        // A count of zero means no SmartPtr owns the control; holding it here could make this
        // pointer the sole owner and delete the control when it goes.
        return GetReferenceCount() > 0 ? Core::SmartPtr<Control>(this) : Core::SmartPtr<Control>();
    }

    void Control::RaiseClick() { RaiseHeld(clickHandlers); }
    void Control::RaiseDoubleClick() { RaiseHeld(doubleClickHandlers); }
    void Control::RaiseEvent2() { RaiseHeld(event2Handlers); }
    void Control::RaiseAfterClick() { RaiseHeld(afterClickHandlers); }
    void Control::RaiseAfterDoubleClick() { RaiseHeld(afterDoubleClickHandlers); }
    void Control::RaiseMouseEnter() { RaiseHeld(mouseEnterHandlers); }
    void Control::RaiseMouseHover() { RaiseHeld(mouseHoverHandlers); }
    void Control::RaiseMouseLeave() { RaiseHeld(mouseLeaveHandlers); }
    void Control::RaiseMouseMove(MouseEvent* event) { RaiseHeld(mouseMoveHandlers, event); }
    void Control::RaiseMouseUp(MouseEvent* event) { RaiseHeld(mouseUpHandlers, event); }
    void Control::RaiseEvent11(MouseEvent* event) { RaiseHeld(event11Handlers, event); }
    void Control::RaiseResize() { RaiseHeld(resizeHandlers); }

    // Focus and activation come first, so the handlers find them already changed.
    void Control::RaiseMouseDown(MouseEvent* event)
    {
        HUD* hud = HUD::GetInstance();
        // The focus: to the parent's place among its parent's tab stops for
        // a control acting for its parent, else to the control's own place.
        if (focusThroughParent)
        {
            Control* grandparent = parent != nullptr ? parent->parent : nullptr;
            if (grandparent != nullptr && grandparent->SelectTabStop(parent->tabIndex))
                grandparent->FocusCurrentTabStop();
        }
        else if (parent == nullptr)
        {
            if (hud != nullptr && hud->GetFocusedControl() != nullptr)
                hud->GetFocusedControl()->OnTopLevelPress();
        }
        else if (parent->SelectTabStop(tabIndex))
        {
            parent->FocusCurrentTabStop();
        }

        Control* target = focusThroughParent ? parent : this;
        if (target != nullptr)
        {
            target->Activate();
            if (target->parent != nullptr)
                target->Select();
            else
                target->SelectActiveChild();
        }
        RaiseHeld(mouseDownHandlers, event);
    }

    // Gives the direct children a checked radio button if they have none. Any checked one ends the
    // search, even a disabled one; otherwise the first enabled one is taken. With A disabled, B
    // and C enabled and all unchecked, B is checked.
    void Control::CheckDefaultRadioButton()
    {
        RadioButton* first = nullptr;
        for (const Core::SmartPtr<Control>& child : children.Peek())
        {
            auto* radio = dynamic_cast<RadioButton*>(child.Get());
            if (radio == nullptr)
                continue;
            if (radio->IsChecked())
                return;
            if (first == nullptr && radio->IsEnabledInHierarchy())
                first = radio;
        }
        if (first != nullptr)
            first->SetChecked(true);
    }
}
