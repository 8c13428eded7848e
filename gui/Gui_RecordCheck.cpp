/*
 * Follows the references by which controls hold one another, to decide which controls a set of
 * lists keeps alive. On that walk rest the check of a loaded record, the search for reference
 * loops and the release of user data that could keep controls alive in a ring. Walks mark controls
 * with a number from Control::NextPassMark instead of keeping a set of visited ones. A control has
 * room for one mark, so a later walk overwrites an earlier one's, and two walks must not be
 * interleaved.
 */
#include "Gui_RecordCheck.h"

#include "Gui_Form.h"
#include "Gui_HUD.h"

#include <algorithm>

namespace GUI
{
    namespace
    {
        using Set = std::unordered_set<const Control*>;

        // Null passes, because an optional pointer may name no control.
        bool Holds(const Set& set, const Control* control) { return control == nullptr || set.count(control) != 0; }

        bool AllChildrenOf(const ControlsView& list, const Control& parent)
        {
            bool all = true;
            list.Read([&](const Control* child) { all = all && child->GetParent() == &parent; });
            return all;
        }
    }

    std::unordered_set<const Control*> HUDRecordCheck::Reachable(const LoadedRecord& record)
    {
        return Reachable({record.controls, record.destroyedControls, record.destroyQueue});
    }

    std::unordered_set<const Control*> HUDRecordCheck::Reachable(
        std::initializer_list<ControlsView> lists)
    {
        const std::vector<Control*> held = Held(lists);
        return Set(held.begin(), held.end());
    }

    std::vector<Control*> HUDRecordCheck::Held(std::initializer_list<ControlsView> lists)
    {
        // Giving the same mark twice means that nothing is avoided beyond what this walk has
        // already visited.
        const uint64_t walk = Control::NextPassMark();
        return Held(lists, walk, walk);
    }

    // Lists what the given lists reach, using a stack of its own rather than recursion, so a deep
    // tree does not use up the call stack. A control is marked before it is stacked, so it is
    // listed once and loops come to an end. One that carries the avoided mark is neither listed
    // nor entered, though what lies behind it may still be reached another way. The result holds
    // plain pointers and keeps nothing alive.
    std::vector<Control*> HUDRecordCheck::Held(std::initializer_list<ControlsView> lists,
                                               uint64_t walk, uint64_t avoided)
    {
        std::vector<Control*> held;
        std::vector<Control*> pending;
        auto visit = [&](Control* control) {
            if (control != nullptr && control->passMark != walk && control->passMark != avoided)
            {
                control->passMark = walk;
                held.push_back(control);
                pending.push_back(control);
            }
        };
        for (const ControlsView& list : lists)
            list.Read(visit);
        while (!pending.empty())
        {
            const Control* control = pending.back();
            pending.pop_back();
            for (const Control::WalkedControls* list : {&control->children, &control->pendingRemovals, &control->tabStops})
            {
                for (const Core::SmartPtr<Control>& child : list->Peek())
                    visit(child.Get());
            }
            visit(control->frontChild.Get());
            // User data may be an object of another kind; the cast then gives null, which visit
            // ignores.
            visit(dynamic_cast<Control*>(control->userData.Get()));
            if (const auto* form = dynamic_cast<const Form*>(control))
                visit(form->GetCloseButton());
        }
        return held;
    }

    // Tells whether object leads back to control through held references while the root's lists do
    // not reach control. The walk follows the same links as Held, but stops as soon as it meets
    // control. Passing the control itself as object already counts as a loop.
    bool HUDRecordCheck::LoopsOutsideTheRoot(const Control& control, Core::Object* object)
    {
        // No counted reference is taken on the way: an object nobody counts
        // yet would die with it.
        auto* start = dynamic_cast<Control*>(object);
        if (start == nullptr)
            return false;
        const uint64_t walk = Control::NextPassMark();
        std::vector<Control*> pending;
        auto visit = [&](Control* reached) {
            if (reached != nullptr && reached->passMark != walk)
            {
                reached->passMark = walk;
                pending.push_back(reached);
            }
        };
        visit(start);
        bool loops = false;
        while (!pending.empty() && !loops)
        {
            const Control* reached = pending.back();
            pending.pop_back();
            loops = reached == &control;
            for (const Control::WalkedControls* list : {&reached->children, &reached->pendingRemovals, &reached->tabStops})
            {
                for (const Core::SmartPtr<Control>& child : list->Peek())
                    visit(child.Get());
            }
            visit(reached->frontChild.Get());
            visit(dynamic_cast<Control*>(reached->userData.Get()));
            if (const auto* form = dynamic_cast<const Form*>(reached))
                visit(form->GetCloseButton());
        }
        if (!loops)
            return false;
        const HUD* root = HUD::GetInstance();
        // Without a root, no list of it can reach the loop, so finding the loop settles the
        // answer.
        if (root == nullptr)
            return true;
        // Held draws a fresh mark, so the marks left by the walk above do not hide anything from
        // this one.
        const std::vector<Control*> held = Held({root->controls, root->destroyedControls, root->destroyQueue});
        return std::find(held.begin(), held.end(), &control) == held.end();
    }

    void HUDRecordCheck::LetGoOfUserData(std::initializer_list<ControlsView> lists)
    {
        LetEachGoOfUserData(Held(lists));
    }

    // Clears the user data of controls that are reached from the destroyed ones and not from the
    // root by another way. If the root's control A and a destroyed D both hold C, and D alone
    // holds B, then C keeps its user data while D and B lose theirs.
    void HUDRecordCheck::LetGoOfUserDataOnlyThrough(const Control::ControlList& destroyed, const HUD& root)
    {
        // With no user data anywhere in the destroyed controls' reach there
        // is nothing to let go of, and the root need not be walked.
        const std::vector<Control*> reach = Held({destroyed});
        if (std::none_of(reach.begin(), reach.end(), [](const Control* c) { return c->userData.Get() != nullptr; }))
            return;
        // The destroyed controls are the stops of the root's walk; what that
        // walk does not reach, the walk from the destroyed controls takes.
        const uint64_t stop = Control::NextPassMark();
        for (const Core::SmartPtr<Control>& control : destroyed)
            control->passMark = stop;
        // The stop mark has to be set first and differ from this one: the root's lists may still
        // name destroyed controls, and entering them would make all they hold look reached by the
        // root.
        const uint64_t stillReached = Control::NextPassMark();
        Held({root.controls, root.destroyedControls, root.destroyQueue}, stillReached, stop);
        // The destroyed controls still carry the stop mark, which this walk does not avoid, so
        // they are taken too.
        LetEachGoOfUserData(Held({destroyed}, Control::NextPassMark(), stillReached));
    }

    void HUDRecordCheck::LetEachGoOfUserData(const std::vector<Control*>& controls)
    {
        // Counted references to the whole list are taken before the first one is cleared: letting
        // go of one control's user data may release another that comes later in the list.
        const Control::ControlList held(controls.begin(), controls.end());
        for (const Core::SmartPtr<Control>& control : held)
            control->userData = nullptr;
    }

    LoadedRecord::~LoadedRecord()
    {
        // Runs while the member lists still hold their controls. HUD::AppendRecord empties the
        // record after taking it over, so controls that went to the root keep their user data.
        HUDRecordCheck::LetGoOfUserData({controls, destroyedControls, destroyQueue});
    }

    bool HUDRecordCheck::CheckControl(const Control& control, const Set& reachable, const Set& heldAsChildren)
    {
        if (!AllChildrenOf(control.children, control) || !AllChildrenOf(control.tabStops, control) ||
            !AllChildrenOf(control.pendingRemovals, control))
            return false;
        // These are plain pointers, so they must be null or name a control the record holds.
        if (!Holds(reachable, control.lastAddedChild) || !Holds(reachable, control.activeChild))
            return false;
        // The chain of parents ends, within reach, among the held controls.
        int depth = 0;
        for (const Control* above = control.parent; above != nullptr; above = above->parent)
        {
            // The depth limit also ends a ring of parents: with A under B and B under A, the count
            // passes MaxDepth and the record is refused.
            if (++depth > MaxDepth || !Holds(reachable, above))
                return false;
        }
        // A parent tells only the children it holds (or its part) that it
        // is gone: any other control naming it would outlive it pointing at
        // freed memory.
        return control.parent == nullptr || heldAsChildren.count(&control) != 0 ||
               control.parent->HoldsAsPart(&control);
    }

    bool HUDRecordCheck::Check(const LoadedRecord& record, const std::vector<Core::SmartPtr<Core::Object>>& created)
    {
        const Set reachable = Reachable(record);
        for (const Control::ControlList* list : {&record.controls, &record.destroyedControls})
        {
            for (const Core::SmartPtr<Control>& control : *list)
            {
                // The controls in these two lists stand at the top of their trees, so one that
                // names a parent is refused; destroyQueue is not held to this.
                if (control->GetParent() != nullptr)
                    return false;
            }
        }
        // Gathered from all reachable controls before any is checked, since the set has no order
        // and a child may come up before its parent.
        Set heldAsChildren;
        for (const Control* control : reachable)
        {
            for (const Core::SmartPtr<Control>& child : control->children.Peek())
                heldAsChildren.insert(child.Get());
        }
        for (const Control* control : reachable)
        {
            if (!CheckControl(*control, reachable, heldAsChildren))
                return false;
        }
        for (const Control* control : record.attachedControls)
        {
            // Unlike the seven pointers below, an attached entry may not be null; Holds alone
            // would let it pass.
            if (control == nullptr || !Holds(reachable, control))
                return false;
        }
        for (const Control* control : record.pointers)
        {
            if (!Holds(reachable, control))
                return false;
        }
        // A close button calls its form: a held button's form must be held
        // and be its parent.
        for (const Core::SmartPtr<Core::Object>& object : created)
        {
            // All created objects are searched, not just the reachable ones, because a form out of
            // reach may still own a button that is within reach.
            const auto* form = dynamic_cast<const Form*>(object.Get());
            const Control* button = form != nullptr ? form->GetCloseButton() : nullptr;
            if (button != nullptr && reachable.count(button) != 0 &&
                (reachable.count(form) == 0 || button->GetParent() != form))
                return false;
        }
        return true;
    }

    // Makes created controls outside keep release the controls they hold, so that rings of counted
    // references among them can die. After a failed check HUD::ReadControls passes an empty set,
    // and all created controls let go. The created list counts each object, so none is destroyed
    // during the loop.
    void HUDRecordCheck::BreakLoops(const std::vector<Core::SmartPtr<Core::Object>>& created, const Set& keep)
    {
        for (const Core::SmartPtr<Core::Object>& object : created)
        {
            auto* control = dynamic_cast<Control*>(object.Get());
            if (control != nullptr && keep.count(control) == 0)
                control->ReleaseHeldControls();
        }
    }
}
