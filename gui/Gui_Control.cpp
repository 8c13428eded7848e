/*
 * Implements the node of the GUI's control tree: ownership, geometry, inherited state, focus and
 * removal. A parent holds its children through smart pointers, while a child points back with a
 * plain pointer that has to be cleared whenever the two part. Positions are relative, and
 * rectangles are recomputed from the parent downwards, because a child is clipped by its parent's
 * visible rectangle. Focus moves among the tab stops, a sorted second list of children. Destroying
 * a child is done in two steps: DestroyNow puts it on the parent's pendingRemovals and
 * ProcessRemovals takes it out of the lists.
 */
#include "Gui_Control.h"

#include "Core_ClassRegistrar.h"
#include "Core_Prefetch.h"
#include "Gui_Display.h"
#include "Gui_Folders.h"
#include "Gui_HUD.h"
#include "Gui_RecordCheck.h"

#include <algorithm>

namespace GUI
{
    float zOrderCounter = 0.0f;

    namespace
    {
        const Core::ClassRegistrar controlRegistrar("GUI::Control", &Control::Create);

        // Appends the list's controls to released, for a control that lets
        // go of its lists.
        void AppendHeld(Control::ControlList& released, const Control::WalkedControls& list)
        {
            const auto held = list.Peek();
            released.insert(released.end(), held.begin(), held.end());
        }

        // The cut of rectangle to clip, or the zero rectangle when they do
        // not overlap by a pixel.
        NRectangle CutOrZero(const NRectangle& rectangle, const NRectangle& clip)
        {
            NRectangle cut;
            return NRectangle::Intersect(cut, rectangle, clip) ? cut : NRectangle();
        }
    }

    Control::Control(const Math::Vector2D& at, const Math::Vector2D& size)
        : position(at), width(size.x), height(size.y)
    {
        cursor = MARROW_NEW Cursor(GetCursorPath(HUD::DefaultCursorImage));
        cursor->SetHotSpot(HUD::DefaultHotSpot());
        textContext = MARROW_NEW Engine::StringRenderContext();
        // No parent is set yet, so nothing is clipped. Overrides of a derived class do not run
        // from this constructor.
        UpdateRectangles();
        z = 0.0f;
    }

    Control::~Control()
    {
        // Children that outlive their parent must not point back to it.
        for (const Control::WalkedControls* list : {&children, &tabStops})
        {
            // The parent test spares a child that has moved to another parent since.
            for (const Core::SmartPtr<Control>& child : list->Peek())
            {
                if (child->parent == this)
                    child->parent = nullptr;
            }
        }
        if (parent != nullptr)
        {
            // These are plain pointers, so the parent would be left pointing at freed memory.
            if (parent->activeChild == this)
                parent->activeChild = nullptr;
            if (parent->lastAddedChild == this)
                parent->lastAddedChild = nullptr;
        }
        if (HUD* hud = HUD::GetInstance())
            hud->OnControlDeleted(this);
    }

    uint64_t Control::NextPassMark()
    {
        // 64 bits: no run of the program uses them all, so a stamp left on a
        // control never equals a later pass's.
        static uint64_t lastMark = 0;
        return ++lastMark;
    }

    Core::Object* Control::Create()
    {
        return MARROW_NEW Control(Math::Vector2D(0.0f, 0.0f), Math::Vector2D(64.0f, 64.0f));
    }

    // ------------------------------------------------------------------ tree

    bool Control::IsAncestorOf(const Control* control) const
    {
        // The walk starts at the parent: a control is not its own ancestor, and null has none.
        for (const Control* above = control != nullptr ? control->parent : nullptr; above != nullptr;
             above = above->parent)
        {
            if (above == this)
                return true;
        }
        return false;
    }

    int32_t Control::CountAncestors() const
    {
        int32_t count = 0;
        for (const Control* above = parent; above != nullptr; above = above->parent)
            ++count;
        return count;
    }

    int32_t Control::CountLevelsBelow(int32_t limit) const
    {
        // The count stops as soon as it exceeds the limit, so the result is at most limit + 1,
        // enough to tell that a tree is too deep. With limit 2 a chain of ten levels gives 3.
        int32_t levels = 0;
        for (std::size_t i = 0; i < children.Size() && levels <= limit; ++i)
            levels = std::max(levels, 1 + (limit > 0 ? children[i]->CountLevelsBelow(limit - 1) : 0));
        return levels;
    }

    Control* Control::GetTopLevelControl()
    {
        Control* top = this;
        while (top->parent != nullptr)
            top = top->parent;
        return top;
    }

    void Control::AddControl(Control* child)
    {
        // An ancestor as a child would make the tree a loop.
        if (child == nullptr || child == this || child->IsAncestorOf(this))
            return;
        // A part belongs to its parent for good and cannot be moved to another one.
        if (child->parent != this && child->IsPartOfParent())
            return;
        // A deeper tree would be saved in a game that never loads.
        if (CountAncestors() + 1 + child->CountLevelsBelow(MaxDepth) > MaxDepth)
            return;
        // Taking the child out of its old place may drop the last other reference to it.
        const Core::SmartPtr<Control> keep(child);
        // Has to run before parent is set, as it finds the old place through that pointer. A child
        // that is already here is taken out too and so moves to the end.
        child->TakeOutOfParentOrRoot();
        child->parent = this;
        children.PushBack(keep);
        if (child->tabStop)
            tabStops.PushBack(keep);
        SortTabStops();
        // Needs the new parent, from which the absolute position and the clipping are taken.
        child->UpdatePosition();
        lastAddedChild = child;
        if (HUD* hud = HUD::GetInstance())
            hud->AttachControl(child);
    }

    void Control::RemoveChild(Control* child)
    {
        // The lists below may hold the last references, and the child is still used after they let
        // go.
        const Core::SmartPtr<Control> keep(child);
        children.RemoveAll(child);
        tabStops.RemoveAll(child);
        pendingRemovals.RemoveAll(child);
        SortTabStops();
        LetGoOf(child);
        // LetGoOf leaves the pointer of a part alone; here it is cleared in any case.
        child->parent = nullptr;
        if (HUD* hud = HUD::GetInstance())
            hud->DetachControl(child);
    }

    // Clears this control's direct pointers to the child, but not its entries in the lists, which
    // are the caller's task. A child held as a part keeps its parent.
    void Control::LetGoOf(Control* child)
    {
        if (activeChild == child)
            activeChild = nullptr;
        if (lastAddedChild == child)
            lastAddedChild = nullptr;
        if (frontChild.Get() == child)
            frontChild = nullptr;
        // A child that outlives this control must not point back to it.
        if (child->parent == this && !HoldsAsPart(child))
            child->parent = nullptr;
    }

    // A control without a parent can only be held by the HUD, as a top-level control.
    void Control::TakeOutOfParentOrRoot()
    {
        if (parent != nullptr)
            parent->RemoveChild(this);
        else if (HUD* hud = HUD::GetInstance())
            hud->TakeOutTopLevelControl(this);
    }

    void Control::SetTabStop(bool on)
    {
        // Without this test a second SetTabStop(true) would enter the control twice in the
        // parent's list.
        if (on == tabStop)
            return;
        tabStop = on;
        // The flag alone is enough for now: AddControl reads it when the control gets a parent.
        if (parent == nullptr)
            return;
        if (on)
            parent->tabStops.PushBack(Core::SmartPtr<Control>(this));
        else
            parent->tabStops.RemoveFirst(this);
        parent->SortTabStops();
    }

    void Control::SortTabStops()
    {
        // Stable, so that stops of equal index stay in the order they were added. Afterwards the
        // indices are closed up to 0, 1, 2 and so on: stops with 5, 2, 2 are ordered 2, 2, 5 and
        // become 0, 1, 2.
        tabStops.StableSort([](const Core::SmartPtr<Control>& a, const Core::SmartPtr<Control>& b) {
            return a->tabIndex < b->tabIndex;
        });
        for (std::size_t i = 0; i < tabStops.Size(); ++i)
            tabStops[i]->tabIndex = static_cast<int32_t>(i);
    }

    Control* Control::GetControl(int32_t index) const
    {
        // A negative index is caught before the cast, which would turn it into a huge one.
        return index < 0 ? nullptr : children.At(static_cast<std::size_t>(index));
    }

    Control* Control::FindControl(const Core::String& controlName) const
    {
        // Looks at direct children only and returns the first one of that name.
        for (const Core::SmartPtr<Control>& child : children.Peek())
        {
            if (child->name == controlName)
                return child.Get();
        }
        return nullptr;
    }

    // -------------------------------------------------------------- geometry

    Math::Vector2D Control::GetAbsolutePosition() const
    {
        if (parent == nullptr)
            return position;
        // A parent at (100, 50) with a client offset of (5, 20) puts a child at (10, 10) at (115,
        // 80).
        return parent->GetAbsolutePosition() + parent->GetClientOffset() + position;
    }

    void Control::SetPosition(const Math::Vector2D& value)
    {
        position = value;
        // Children are updated twice. In this first pass they already get their new absolute
        // positions, but are still clipped by this control's old rectangles; the pass after
        // UpdateOwnRectangles clips them by the new ones.
        children.ForEach([](Control& child) { child.UpdatePosition(); });
        UpdateOwnRectangles();
        children.ForEach([](Control& child) { child.UpdateRectangles(); });
    }

    void Control::UpdatePosition()
    {
        // A top-level control leaves its own rectangles alone here and only passes the call down.
        if (parent != nullptr)
            SetPosition(position);
        children.ForEach([](Control& child) { child.UpdatePosition(); });
    }

    void Control::UpdateRectangles()
    {
        PrefetchChildren(1);
        UpdateOwnRectangles();
        // The client rectangle is a virtual a game may override.
        children.ForEach([](Control& child) { child.UpdateRectangles(); });
    }

    void Control::UpdateOwnRectangles()
    {
        const Math::Vector2D absolute = GetAbsolutePosition();
        rectangle = NRectangle(absolute.x, absolute.y, width, height);
        // The client rectangle must be current before ClipRectangles, which cuts it as well.
        UpdateClientRectangle();
        ClipRectangles();
    }

    void Control::ClipRectangles()
    {
        visibleRectangle = rectangle;
        visibleClientRectangle = clientRectangle;
        if (clipMode == NoClipping || parent == nullptr)
            return;
        const NRectangle clip = ParentClip();
        visibleRectangle = CutOrZero(rectangle, clip);
        visibleClientRectangle = CutOrZero(clientRectangle, clip);
    }

    NRectangle Control::ParentClip() const
    {
        // Needs a parent: both callers test for one, and for NoClipping, before they call. A mode
        // other than the two below gives the zero rectangle.
        if (clipMode == ClipToParentClient)
            return parent->visibleClientRectangle;
        if (clipMode == ClipToParent)
            return parent->visibleRectangle;
        return NRectangle();
    }

    bool Control::ContainsMouse() const
    {
        if (!IsVisibleInHierarchy())
            return false;
        // The area is computed from the current position, not taken from the stored rectangle;
        // only the parent's clip is a stored one.
        const Math::Vector2D absolute = GetAbsolutePosition();
        NRectangle area(absolute.x, absolute.y, width, height);
        if (parent != nullptr && clipMode != NoClipping)
        {
            NRectangle cut;
            if (!NRectangle::Intersect(cut, area, ParentClip()))
                return false;
            area = cut;
        }
        const Math::Point2D mouse = GUI::GetMousePosition();
        return area.Contains(mouse.x, mouse.y);
    }

    NRectangle Control::GetClipRectangle() const
    {
        // A top-level control may draw on the whole display. Unlike ParentClip, this method gives
        // the parent's visible rectangle even with NoClipping.
        if (parent == nullptr)
            return NRectangle(0.0f, 0.0f, static_cast<float>(GetDisplayWidth()), static_cast<float>(GetDisplayHeight()));
        return clipMode == ClipToParentClient ? parent->visibleClientRectangle : parent->visibleRectangle;
    }

    void Control::SetSize(float newWidth, float newHeight)
    {
        width = newWidth;
        height = newHeight;
        // The rectangles are not recomputed in this method; reacting to the new size is left to
        // RaiseResize.
        RaiseResize();
    }

    void Control::ResetZOrder()
    {
        PrefetchChildren(1);
        z = 0.0f;
        for (const Core::SmartPtr<Control>& child : children.Peek())
            child->ResetZOrder();
    }

    // ------------------------------------------------------------ prefetch

    void Control::PrefetchSelf(const Control* control)
    {
        // The fields a frame reads (those before lastAddedChild), then the
        // first of a derived class's.
        const auto* start = reinterpret_cast<const char*>(control);
        // The range runs from the start of the object to lastAddedChild, so the order of the
        // fields in the class matters: one that is read each frame belongs before it.
        Core::PrefetchLines(start, static_cast<std::size_t>(reinterpret_cast<const char*>(&control->lastAddedChild) - start));
        Core::PrefetchLines(start + sizeof(Control), Core::CacheLineBytes);
    }

    void Control::PrefetchDerived(const Control* control)
    {
        // Past what PrefetchSelf asked for, now that the class can be read.
        const std::size_t asked = sizeof(Control) + Core::CacheLineBytes;
        // GetSize is virtual, so the object's first line must have arrived before this call, hence
        // the later level. A negative size becomes 0 instead of wrapping to a huge one.
        const auto size = static_cast<std::size_t>(std::max(control->GetSize(), 0));
        if (size > asked)
            Core::PrefetchLines(reinterpret_cast<const char*>(control) + asked, size - asked);
    }

    void Control::PrefetchTree(const Control* control, int level)
    {
        // Each level reads only what the one before has asked for: first the control, then its
        // array of child pointers, then the children themselves.
        if (level == 0)
            PrefetchSelf(control);
        else if (level == 1 && !control->children.Empty())
            Core::PrefetchLines(&control->children[0], control->children.Size() * sizeof(ControlList::value_type));
        else
            control->PrefetchChildLevel(0);
    }

    void Control::Prefetch(const Control* control, int level)
    {
        // The caller goes through the levels one by one, with time in between for the memory to
        // arrive. Level 3 becomes child level 1, which asks for what the children own, such as
        // their text contexts.
        if (level == 1)
        {
            PrefetchDerived(control);
            control->PrefetchOwned(0);
        }
        else if (level == 2)
        {
            control->PrefetchOwned(1);
        }
        if (level <= 2)
            PrefetchTree(control, level);
        else
            control->PrefetchChildLevel(level - 2);
    }

    void Control::PrefetchOwned(int level) const
    {
        // This class has something to fetch at level 0 only; higher levels do nothing here.
        if (level == 0 && textContext.Get() != nullptr)
            Core::PrefetchLines(textContext.Get(), sizeof(Engine::StringRenderContext));
    }

    void Control::PrefetchChildLevel(int level) const
    {
        for (const Core::SmartPtr<Control>& child : children.Peek())
        {
            if (level == 0)
                PrefetchSelf(child.Get());
            else
                child->PrefetchOwned(level - 1);
        }
    }

    void Control::PrefetchChildren(int levels) const
    {
        // The root asks for its controls' children as it goes through them.
        if (parent == nullptr || children.Empty())
            return;
        for (int level = 0; level < levels; ++level)
            PrefetchChildLevel(level);
    }

    // ------------------------------------------------------------ properties

    bool Control::IsEnabledInHierarchy() const
    {
        // Starts with the control itself, so one disabled control on the way to the root is enough
        // for false.
        for (const Control* control = this; control != nullptr; control = control->parent)
        {
            if (!control->enabled)
                return false;
        }
        return true;
    }

    bool Control::IsVisibleInHierarchy() const
    {
        for (const Control* control = this; control != nullptr; control = control->parent)
        {
            if (!control->visible)
                return false;
        }
        return true;
    }

    float Control::GetEffectiveOpacity() const
    {
        if (parent == nullptr)
            return opacity;
        // Opacities multiply down the tree: 0.8 in a parent of 0.5 gives 0.4.
        const float inherited = parent->GetEffectiveOpacity();
        return inherited < 1.0f ? opacity * inherited : opacity;
    }

    bool Control::SetFont(const Core::String& newName)
    {
        if (newName == fontName || !IsNameInFolder(newName))
            return false;
        fontName = newName;
        font = Engine::GetBitmapFont(GetFontPath(fontName));
        // Called once the new font is in place, so that the hook can already measure with it.
        OnFontChanged();
        return true;
    }

    namespace
    {
        // The hook of each control may change the tree: each level is a walk.
        template <class Hook>
        void ForSubtree(Control& control, Hook hook)
        {
            // The control comes before its children, so a child's hook finds its ancestors already
            // handled.
            hook(control);
            control.GetChildren().ForEach([&hook](Control& child) { ForSubtree(child, hook); });
        }
    }

    void Control::SetOpacity(float value)
    {
        // A value that is no number counts as 0.
        opacity = value >= 0.0f ? std::min(value, 1.0f) : 0.0f;
        // A handler may release the last other reference to this control while the walk is still
        // running.
        const Core::SmartPtr<Control> hold = HoldWhileHandlersRun();
        ForSubtree(*this, [](Control& control) { control.OnOpacityChanged(); });
    }

    void Control::SetEnabled(bool on)
    {
        const Core::SmartPtr<Control> hold = HoldWhileHandlersRun();
        // Set before the focus is passed on, so that EligibleTabStop already skips a control being
        // disabled.
        enabled = on;
        if (parent != nullptr && focused && (!on || !parent->IsEnabledInHierarchy()))
            PassFocusOn();
        ForSubtree(*this, [](Control& control) { control.OnEnabledChanged(); });
    }

    void Control::SetVisible(bool on)
    {
        visible = on;
        if (parent != nullptr && focused && enabled && parent->IsEnabledInHierarchy())
            PassFocusOn();
    }

    void Control::SetSkin(const Core::String& newName)
    {
        if (newName == skinName || !IsNameInFolder(newName))
            return;
        skinName = newName;
        OnSkinChanged();
    }

    // ----------------------------------------------------- focus, tab stops

    void Control::PassFocusOn()
    {
        // Needs a parent, which both callers test for.
        if (parent->SelectNextTabStop())
            parent->FocusCurrentTabStop();
    }

    Control* Control::EligibleTabStop(int32_t index) const
    {
        Control* stop = index < 0 ? nullptr : tabStops.At(static_cast<std::size_t>(index));
        return stop != nullptr && stop->IsEnabledInHierarchy() && stop->IsVisibleInHierarchy() ? stop : nullptr;
    }

    int32_t Control::FirstEligibleTabStop() const
    {
        for (int32_t i = 0; i < static_cast<int32_t>(tabStops.Size()); ++i)
        {
            if (EligibleTabStop(i) != nullptr)
                return i;
        }
        return -1;
    }

    void Control::SetFocus()
    {
        if (!IsEnabledInHierarchy())
            return;
        focused = true;
        if (HUD* hud = HUD::GetInstance())
            hud->SetFocusedControl(this);
    }

    void Control::KillFocus()
    {
        if (!IsEnabledInHierarchy())
            return;
        focused = false;
        HUD* hud = HUD::GetInstance();
        // The HUD's focus is cleared only if it is still this control's; another one may have
        // taken it.
        if (hud != nullptr && hud->GetFocusedControl() == this)
            hud->SetFocusedControl(nullptr);
    }

    bool Control::SelectNextTabStop()
    {
        const auto count = static_cast<int32_t>(tabStops.Size());
        // Guarantees that the loop below ends: at least one stop is eligible, and the index wraps
        // round over all of them.
        if (FirstEligibleTabStop() < 0)
            return false;
        previousTabStop = currentTabStop;
        int32_t index = currentTabStop;
        do
        {
            // With 3 stops, -1 leads to 0, 1 to 2, and 2 back to 0. An index left over from a
            // longer list, such as 7, also leads to 0.
            index = index >= -1 && index < count - 1 ? index + 1 : 0;
        } while (EligibleTabStop(index) == nullptr);
        currentTabStop = index;
        // False when the only eligible stop was already the current one, so the focus is not set
        // again.
        return currentTabStop != previousTabStop;
    }

    bool Control::SelectTabStop(int32_t index)
    {
        if (index == currentTabStop || EligibleTabStop(index) == nullptr)
            return false;
        previousTabStop = currentTabStop;
        currentTabStop = index;
        return true;
    }

    void Control::FocusCurrentTabStop()
    {
        // KillFocus and SetFocus are virtuals: both controls are held.
        const Core::SmartPtr<Control> current(EligibleTabStop(currentTabStop));
        if (current.Get() == nullptr)
            return;
        // There is no previous stop at the start (-1), and none to take the focus from when both
        // indices are equal.
        const Core::SmartPtr<Control> previous(
            previousTabStop != currentTabStop && previousTabStop >= 0 ? tabStops.At(static_cast<std::size_t>(previousTabStop))
                                                                       : nullptr);
        // The old stop gives up the focus before the new one takes it, so that the focus set last
        // is the one that stays.
        if (previous.Get() != nullptr)
            previous->KillFocus();
        current->SetFocus();
    }

    void Control::FocusFirstTabStop()
    {
        const int32_t first = FirstEligibleTabStop();
        if (first < 0)
            return;
        // Equal indices mean that FocusCurrentTabStop finds no earlier stop to take the focus
        // from.
        currentTabStop = first;
        previousTabStop = first;
        const Core::SmartPtr<Control> stop = tabStops[static_cast<std::size_t>(first)];
        stop->SetFocus();
    }

    void Control::FocusNext()
    {
        if (SelectNextTabStop())
            FocusCurrentTabStop();
    }

    void Control::ResetTabStops()
    {
        // With -1 the next SelectNextTabStop starts its search at stop 0.
        currentTabStop = -1;
        previousTabStop = -1;
    }

    // ---------------------------------------------- activation and selection

    void Control::Activate()
    {
        HUD* hud = HUD::GetInstance();
        if (hud == nullptr)
            return;
        // Activation concerns the whole tree: the root becomes active, whichever control in it was
        // asked.
        Control* root = GetTopLevelControl();
        if (root == hud->GetActiveControl())
            return;
        if (hud->GetTopmostControl() != nullptr)
            hud->SetFrontControl(root);
        // Runs while the HUD still names the old control as active; only then is the new root
        // entered and focused.
        if (Control* active = hud->GetActiveControl())
            active->KillFocus();
        hud->SetActiveControl(root);
        root->SetFocus();
    }

    void Control::Select()
    {
        if (!IsEnabledInHierarchy() || !IsVisibleInHierarchy())
            return;
        if (HUD* hud = HUD::GetInstance())
            hud->SetSelectedControl(this);
        // Remembered so that SelectActiveChild can select the same child again later.
        if (parent != nullptr)
            parent->activeChild = this;
    }

    void Control::SelectActiveChild()
    {
        if (activeChild == nullptr)
            return;
        // activeChild is a plain pointer, so it is looked up among the children before it is
        // followed and dropped if it is not there.
        if (children.Contains(activeChild))
            activeChild->Select();
        else
            activeChild = nullptr;
    }

    // ----------------------------------------------------------- destruction

    void Control::Destroy()
    {
        // Only queues the control, so it stays usable for the code that is running now; DestroyNow
        // does the work.
        if (HUD* hud = HUD::GetInstance())
            hud->QueueDestroy(this);
    }

    void Control::DestroyNow()
    {
        HUD* hud = HUD::GetInstance();
        // Empties the subtree first, while this control is still linked to its parent.
        DetachFromGUI();
        if (parent != nullptr)
        {
            // The control stays among the parent's children until ProcessRemovals, so a walk over
            // them that is under way is not disturbed.
            parent->pendingRemovals.PushBack(Core::SmartPtr<Control>(this));
            if (hud != nullptr)
                hud->ForgetControl(this);
        }
        else if (hud != nullptr)
        {
            hud->DestroyTopLevelControl(this);
        }
        if (hud != nullptr)
            hud->ForgetControl(this);
    }

    void Control::DetachFromGUI()
    {
        // A part's HoldsAsPart is a virtual a game may override.
        children.ForEach([](Control& child) { child.DetachFromGUI(); });
        if (HUD* hud = HUD::GetInstance())
            hud->DetachControl(this);
        // The references move to a local list, which keeps the controls alive until LetGoOf has
        // run for them. A tab stop appears in it twice, which does no harm, as LetGoOf only clears
        // pointers that still match.
        ControlList released;
        children.Swap(released);
        AppendHeld(released, tabStops);
        AppendHeld(released, pendingRemovals);
        tabStops.Clear();
        pendingRemovals.Clear();
        for (const Core::SmartPtr<Control>& child : released)
            LetGoOf(child.Get());
    }

    void Control::ProcessRemovals()
    {
        if (pendingRemovals.Empty())
            return;
        // Swapped out first, so that a removal added during the loop waits for the next call
        // instead of changing the list being walked.
        ControlList removals;
        pendingRemovals.Swap(removals);
        HUD* hud = HUD::GetInstance();
        for (const Core::SmartPtr<Control>& removal : removals)
        {
            // A control must not remove itself from its own lists.
            if (removal.Get() == this)
                continue;
            children.RemoveFirst(removal.Get());
            tabStops.RemoveFirst(removal.Get());
            SortTabStops();
            LetGoOf(removal.Get());
            if (hud != nullptr)
                hud->DetachControl(removal.Get());
        }
    }

    void Control::SetUserData(Core::Object* object)
    {
        // When the check reports a loop, the call does nothing and the old user data stays.
        if (!HUDRecordCheck::LoopsOutsideTheRoot(*this, object))
            userData = object;
    }

    void Control::ReleaseHeldControls()
    {
        // The held references end with this local list, when the method returns. By then the lists
        // and pointers of this control are cleared, so a child's destructor that looks at its
        // parent finds no half-emptied state.
        ControlList released;
        children.Swap(released);
        AppendHeld(released, pendingRemovals);
        AppendHeld(released, tabStops);
        pendingRemovals.Clear();
        tabStops.Clear();
        frontChild = nullptr;
        userData = nullptr;
        parent = nullptr;
        lastAddedChild = nullptr;
        activeChild = nullptr;
    }
}
