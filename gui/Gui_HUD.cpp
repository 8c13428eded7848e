/*
 * Runs the root's frame and keeps the lists that the frame walks. Update first takes out the forms
 * destroyed earlier and hands out the z order, then runs the handlers, places the rectangles, and
 * from those results derives hover, capture and the queued destructions. Top-level, destroyed and
 * queued controls are held by smart pointers, while the attached list and the seven role pointers
 * are raw and own nothing, so a control must be detached before it goes. Lists about to be emptied
 * are first moved or copied into a local one, so that controls are released only when the root's
 * own state is settled.
 */
#include "Gui_HUD.h"

#include "Core_ScriptBinding.h"
#include "Gui_Folders.h"
#include "Gui_Form.h"
#include "Input_Mouse.h"
#include "Internal_RenderQueue.h"

#include <algorithm>

namespace GUI
{
    // A root clears this on its way out only if it still names that root, so a newer root stays in
    // place when an older one goes.
    HUD* HUD::instance = nullptr;

    namespace
    {
        // Taking the address of the dereferenced element gives a plain pointer for smart and raw
        // pointers alike. Duplicates all go, and the rest keep their order.
        template <class List>
        void EraseEvery(List& list, const Control* control)
        {
            list.erase(std::remove_if(list.begin(), list.end(),
                                      [control](const auto& held) { return &*held == control; }),
                       list.end());
        }

        template <class T>
        std::size_t CountOf(const std::vector<T>& list)
        {
            return list.size();
        }

        std::size_t CountOf(const Control::WalkedControls& list) { return list.Size(); }

        // Before a pass reaches list[i]: level L of the control L steps
        // before it, so each level has come by the time the next reads it.
        template <class List>
        void PrefetchAhead(const List& list, std::size_t i, int levels,
                           void (*ask)(const Control*, int) = &Control::Prefetch)
        {
            for (int level = 0; level < levels; ++level)
            {
                // With levels 3 and i 10, level 0 is asked of control 12, level 1 of control 11
                // and level 2 of control 10. Control 12 thus gets its level 1 at i 11 and its
                // level 2 at i 12, just before it is used.
                const std::size_t ahead = i + static_cast<std::size_t>(levels - 1 - level);
                if (ahead < CountOf(list))
                    ask(&*list[ahead], level);
            }
        }

        // Adds to released without emptying the source. The added references keep the controls
        // alive when the caller clears the root's list afterwards.
        void AppendRootControls(Control::ControlList& released, const Control::WalkedControls& list)
        {
            const auto held = list.Peek();
            released.insert(released.end(), held.begin(), held.end());
        }

        // The hover test of a control is short: the controls are asked for a
        // few ahead.
        constexpr std::size_t HoverPrefetchDistance = 4;

        // Without a mouse nothing counts as held, so UpdateCapture then drops the capture.
        bool AnyButtonHeld()
        {
            const Input::Mouse* mouse = Input::GetMouse();
            if (mouse == nullptr)
                return false;
            return mouse->IsPressed(0) || mouse->IsPressed(1) || mouse->IsPressed(2);
        }
    }

    HUD::HUD()
    {
        graphics = std::make_unique<Graphics>();
        cursorManager = MARROW_NEW CursorManager();
        instance = this;
        SetGraphics(graphics.get());
        ResetPointers();
        showCursor = true;
        // This flag must match what the mouse was last told, because UpdateSystemCursor calls the
        // mouse only when the wanted state differs from it.
        systemCursorShown = false;
        if (Input::Mouse* mouse = Input::GetMouse())
            mouse->ShowCursor(false);
        defaultCursor = MARROW_NEW Cursor(GetCursorPath(DefaultCursorImage));
        defaultCursor->SetHotSpot(DefaultHotSpot());
        loading = false;
    }

    HUD::~HUD()
    {
        LetControlsGoOfUserData();
        // The controls let go below must not report back to a root that is going.
        if (instance == this)
            instance = nullptr;
        ResetPointers();
        attachedControls.Clear();
        // References from the three owning lists are gathered here first, so emptying the members
        // destroys no control. Those held by nothing else go at released.clear(), while the
        // painter and the cursors still exist.
        ControlList released;
        released.swap(destroyedControls);
        AppendRootControls(released, controls);
        released.insert(released.end(), destroyQueue.begin(), destroyQueue.end());
        controls.Clear();
        destroyQueue.clear();
        released.clear();
        defaultCursor = nullptr;
        cursorManager = nullptr;
        // A root built later may have made its own painter current; that one must stay. Ours is
        // unset before it is deleted, so the current painter does not dangle.
        if (GUI::GetGraphics() == graphics.get())
            SetGraphics(nullptr);
        graphics.reset();
    }

    HUD* HUD::GetInstance() { return instance; }

    bool HUD::IsLoadingRecord() { return instance != nullptr && instance->loading; }

    void HUD::PushToScript(lua_State* state) { LuaBinding::PushObject(state, this, "HUD"); }

    void HUD::ResetPointers()
    {
        activeControl = nullptr;
        selectedControl = nullptr;
        focusedControl = nullptr;
        capturedControl = nullptr;
        hoveredControl = nullptr;
        frontControl = nullptr;
        modalForm = nullptr;
    }

    // ------------------------------------------------------------ the frame

    void HUD::Update(float dt)
    {
        UpdateSystemCursor();
        TakeOutDestroyedControls();
        // The counter restarts and the front control moves before the ResetZOrder loop, so that
        // loop walks the forms in this frame's final order.
        zOrderCounter = 0.0f;
        BringFrontControlForward();
        // A plain index walk, unlike the two passes below: ResetZOrder must not take out top-level
        // controls, or the walk would skip the neighbour that moves up.
        for (std::size_t i = 0; i < controls.Size(); ++i)
        {
            PrefetchAhead(controls, i, Control::TreePrefetchLevels, &Control::PrefetchTree);
            controls[i]->ResetZOrder();
        }
        // A handler may add or destroy forms, or the root itself; a form
        // added is updated from the next frame on.
        std::size_t reached = 0;
        const bool rootStayed = controls.ForEach([&](Control& control) {
            PrefetchAhead(controls, reached++, Control::PrefetchLevels);
            control.UpdateHeld(dt);
            control.OnUpdate(dt);
        });
        // Once the root is gone its members are too, so nothing after this may touch them.
        if (!rootStayed)
            return;
        reached = 0;
        // Placing is a pass of its own after all handlers have run, so a form changed by the
        // handler of a later one is still placed from its final state this frame.
        const bool rootStayedPlaced = controls.ForEach([&](Control& control) {
            PrefetchAhead(controls, reached++, Control::TreePrefetchLevels, &Control::PrefetchTree);
            control.UpdateRectangles();
        });
        if (!rootStayedPlaced)
            return;
        cursorManager->Update(dt);
        FindHoveredControl();
        if (hoveredControl == nullptr)
        {
            // The root picks the cursor only when no control is hovered; an empty pointer is
            // passed when the cursor is switched off.
            CursorManager* manager = CursorManager::GetInstance();
            if (manager != nullptr)
                manager->SetCursor(showCursor ? defaultCursor : Core::SmartPtr<Cursor>());
        }
        // Must follow FindHoveredControl, since a new capture is taken from this frame's hovered
        // control.
        UpdateCapture();
        RunDestroyQueue();
    }

    void HUD::UpdateSystemCursor()
    {
        Input::Mouse* mouse = Input::GetMouse();
        if (mouse == nullptr)
            return;
        const bool wanted = !mouse->IsInWindow();
        if (wanted == systemCursorShown)
            return;
        systemCursorShown = wanted;
        mouse->ShowCursor(wanted);
    }

    void HUD::TakeOutDestroyedControls()
    {
        if (destroyedControls.empty())
            return;
        ControlList destroyed;
        destroyed.swap(destroyedControls);
        // Marking first allows a single sweep: 3 destroyed among 200 forms take 3 marks and 200
        // tests instead of up to 600 comparisons. It relies on the mark being one that no other
        // control carries.
        const uint64_t mark = Control::NextPassMark();
        for (const Core::SmartPtr<Control>& control : destroyed)
            control->passMark = mark;
        controls.RemoveIf([mark](const Core::SmartPtr<Control>& control) { return control->passMark == mark; });
    }

    void HUD::BringFrontControlForward()
    {
        if (frontControl == nullptr)
            return;
        const std::size_t front = controls.IndexOf(frontControl);
        if (front < controls.Size())
            controls.MoveToBack(front);
        // The request is used up even when the control was not top-level; otherwise the same form
        // would be moved to the back of the list every frame.
        frontControl = nullptr;
    }

    void HUD::FindHoveredControl()
    {
        hoveredControl = nullptr;
        const std::vector<Control*>& attached = GetAttachedControls();
        for (std::size_t i = 0; i < attached.size(); ++i)
        {
            // With one level the control asked for is i + 4, so the first four are tested without
            // having been asked for.
            PrefetchAhead(attached, i + HoverPrefetchDistance, 1);
            Control* control = attached[i];
            if (!control->IsEnabledInHierarchy() || !control->ContainsMouse())
                continue;
            // The comparison is strict, so on equal z the control attached earlier wins: of z 3, 7
            // and 7 the second is hovered.
            if (hoveredControl == nullptr || control->GetZ() > hoveredControl->GetZ())
                hoveredControl = control;
        }
    }

    void HUD::UpdateCapture()
    {
        // A capture lasts until all three buttons are up, even when the mouse leaves the control.
        // While a button is held without a capture, the first control hovered takes it, also when
        // the press began over empty space.
        if (!AnyButtonHeld())
            capturedControl = nullptr;
        else if (capturedControl == nullptr)
            capturedControl = hoveredControl;
    }

    void HUD::RunDestroyQueue()
    {
        if (destroyQueue.empty())
            return;
        // DestroyNow may queue further controls. They land in the emptied member and wait for the
        // next run, so the list walked here does not change, and it keeps each control alive
        // through its own DestroyNow.
        ControlList queue;
        queue.swap(destroyQueue);
        // Whoever still holds a destroyed control (a parent's removals,
        // another control's user data) keeps nothing alive through it, nor
        // through what only it led to: their user data may lead back to them.
        HUDRecordCheck::LetGoOfUserDataOnlyThrough(queue, *this);
        for (std::size_t i = 0; i < queue.size(); ++i)
        {
            PrefetchAhead(queue, i, Control::PrefetchLevels);
            queue[i]->DestroyNow();
        }
    }

    void HUD::Draw()
    {
        if (Engine::RenderQueue* queue = Engine::GetRenderQueue())
            queue->DrawScreenObjects();
    }

    void HUD::Clear()
    {
        LetControlsGoOfUserData();
        ControlList released;
        attachedControls.Clear();
        released.swap(destroyedControls);
        AppendRootControls(released, controls);
        released.insert(released.end(), destroyQueue.begin(), destroyQueue.end());
        controls.Clear();
        destroyQueue.clear();
        ResetPointers();
        systemCursorShown = false;
        if (Input::Mouse* mouse = Input::GetMouse())
            mouse->ShowCursor(false);
        if (Engine::RenderQueue* queue = Engine::GetRenderQueue())
            queue->ClearScreenObjects();
        loading = false;
        // Released last, so destructors run by this meet a root that is already empty, names no
        // control and is not loading.
        released.clear();
    }

    // A control's user data may lead back to it (a form that is its own user
    // data, two forms that hold each other): before the root lets go of its
    // controls, they let go of their user data, so that no such loop keeps
    // them alive. So do the controls reached through user data and those
    // below them: forms the root never held may hold each other.
    void HUD::LetControlsGoOfUserData()
    {
        HUDRecordCheck::LetGoOfUserData({controls, destroyedControls, destroyQueue});
    }

    // ------------------------------------------------------------- controls

    bool HUD::AddForm(Control* control)
    {
        // The cast gives null both for a null control and for one that is not a form.
        auto* form = dynamic_cast<Form*>(control);
        if (form == nullptr || form->IsPartOfParent())
            return false;
        auto holdsForm = [form](const Core::SmartPtr<Control>& held) { return held.Get() == form; };
        // A destroyed form leaves the top-level controls at the next frame.
        const bool topLevel = form->GetParent() == nullptr && controls.Contains(form) &&
                              std::none_of(destroyedControls.begin(), destroyedControls.end(), holdsForm);
        if (topLevel)
        {
            form->Activate();
            return true;
        }
        // Leaving the parent or the root may drop the last other reference to the form, so one is
        // held here until the list has its own.
        const Core::SmartPtr<Control> keep(form);
        // Must come before PushBack: a form destroyed earlier this frame still has entries in
        // controls and destroyedControls, and a leftover one would make the next frame take the
        // form out again.
        form->TakeOutOfParentOrRoot();
        controls.PushBack(keep);
        attachedControls.Add(form);
        form->OnAdded();
        form->Activate();
        return true;
    }

    // A form destroyed during this frame can still be found until the next Update takes it out of
    // the list.
    Control* HUD::FindForm(const Core::String& name) const
    {
        for (const Core::SmartPtr<Control>& control : controls.Peek())
        {
            if (control->GetName() == name)
                return control.Get();
        }
        return nullptr;
    }

    Control* HUD::GetForm(int32_t index) const
    {
        // The sign is tested before the cast, which would turn -1 into a huge index.
        return index < 0 ? nullptr : controls.At(static_cast<std::size_t>(index));
    }

    void HUD::QueueDestroy(Control* control)
    {
        if (control != nullptr)
            destroyQueue.push_back(Core::SmartPtr<Control>(control));
    }

    // Passing null ends the modal state and also leaves no active or front control.
    void HUD::SetModalForm(Control* form)
    {
        frontControl = form;
        activeControl = form;
        modalForm = form;
    }

    void HUD::AttachControl(Control* control) { attachedControls.Add(control); }

    void HUD::DetachControl(Control* control)
    {
        attachedControls.Remove(control);
        ForgetControl(control);
    }

    // The control stays in controls until the next frame, because a handler may ask for this while
    // Update walks that list. It is detached at once, so it can no longer be hovered or hold the
    // focus.
    void HUD::DestroyTopLevelControl(Control* control)
    {
        destroyedControls.push_back(Core::SmartPtr<Control>(control));
        DetachControl(control);
    }

    // Takes effect at once. The caller must hold a reference of its own, as AddForm does, because
    // RemoveAll may drop the root's last one while control is still needed below.
    void HUD::TakeOutTopLevelControl(Control* control)
    {
        controls.RemoveAll(control);
        EraseEvery(destroyedControls, control);
        DetachControl(control);
    }

    Control* HUD::GetTopmostControl() const
    {
        Control* topmost = nullptr;
        for (Control* control : GetAttachedControls())
        {
            if (control->GetParent() != nullptr || !control->IsEnabledInHierarchy() || !control->IsVisibleInHierarchy())
                continue;
            if (topmost == nullptr || control->GetZ() > topmost->GetZ())
                topmost = control;
        }
        return topmost;
    }

    void HUD::FlashModalForm()
    {
        auto* form = dynamic_cast<Form*>(modalForm);
        // A form already flashing is left alone, so repeated calls do not restart the flash.
        if (form != nullptr && form == activeControl && !form->IsFlashing())
            form->Flash();
    }

    void HUD::ForgetControl(Control* control)
    {
        // Addresses of the members, so that the loop can null them. It does not stop at the first
        // match, as one control may fill several roles: after SetModalForm the form is front,
        // active and modal.
        Control** pointers[7] = {&activeControl,   &selectedControl, &focusedControl, &capturedControl,
                                 &hoveredControl, &frontControl,    &modalForm};
        for (Control** pointer : pointers)
        {
            if (*pointer == control)
                *pointer = nullptr;
        }
    }

    // Only raw traces can remain here: a control still in an owning list would have a reference
    // and would not be deleted.
    void HUD::OnControlDeleted(Control* control) { DetachControl(control); }
}
