#pragma once

// The check a GUI record passes before the root takes it in. A record read
// from a file can name any objects in any order; the root and the controls
// hold each other partly by counted references and partly by plain
// pointers, so a plain pointer to an object nothing holds, a child whose
// parent pointer names another control, a control whose parent does not
// hold it, or a chain of parents that loops would later be read after its
// object is gone or never end. The check
// walks everything the record's lists hold and accepts the record only when
// those pointers agree with it.

#include "Gui_Control.h"

#include <cstdint>
#include <initializer_list>
#include <unordered_set>
#include <vector>

namespace GUI
{
    // What a GUI record holds, read but not yet taken in. A record let go
    // of untaken (a saved game refused after its GUI record was read)
    // first lets its controls go of their user data, which may lead back
    // to them.
    struct LoadedRecord
    {
        LoadedRecord() = default;
        LoadedRecord(LoadedRecord&&) = default;
        LoadedRecord& operator=(LoadedRecord&&) = default;
        ~LoadedRecord();

        Control::ControlList controls;
        Control::ControlList destroyedControls;
        std::vector<Control*> attachedControls;
        Control::ControlList destroyQueue;
        Control* pointers[7] = {};  // active, selected, focused, captured, hovered, front, modal
    };

    // One of the lists the checks read: a root's or a record's plain list
    // or a control's walked one. The checks call nothing while they read.
    class ControlsView
    {
    public:
        ControlsView(const Control::ControlList& list) : plain(&list) {}
        ControlsView(const Control::WalkedControls& list) : walked(&list) {}

        template <class Visit>
        void Read(Visit&& visit) const
        {
            if (plain != nullptr)
            {
                for (const Core::SmartPtr<Control>& control : *plain)
                    visit(control.Get());
                return;
            }
            for (const Core::SmartPtr<Control>& control : walked->Peek())
                visit(control.Get());
        }

    private:
        const Control::ControlList* plain = nullptr;
        const Control::WalkedControls* walked = nullptr;
    };

    class HUDRecordCheck
    {
    public:
        // Deepest chain of parents a loaded control may have.
        static constexpr int MaxDepth = Control::MaxDepth;

        // Whether the record and the objects its read created fit together.
        static bool Check(const LoadedRecord& record, const std::vector<Core::SmartPtr<Core::Object>>& created);
        // Lets go of the controls every created control holds that nothing
        // in the kept set holds, so that loops among them cannot keep them
        // alive; with keep empty, of all of them.
        static void BreakLoops(const std::vector<Core::SmartPtr<Core::Object>>& created,
                               const std::unordered_set<const Control*>& keep);
        // Every control the record's lists hold, directly or through the
        // counted references of the controls.
        static std::unordered_set<const Control*> Reachable(const LoadedRecord& record);
        // The same for the lists of a root: controls, destroyed controls and
        // the destroy queue.
        static std::unordered_set<const Control*> Reachable(std::initializer_list<ControlsView> lists);

        // The controls the lists reach, in the tree and through user data,
        // let go of their user data, so that no user data leading back to
        // them keeps them once the lists let go: not even a loop among
        // controls outside the tree, reached through the user data of one
        // in it.
        static void LetGoOfUserData(std::initializer_list<ControlsView> lists);
        // The controls being destroyed let go of their user data, and so
        // does every control they reach (below them and through user data)
        // that the root's lists reach only through them; a control the root
        // still reaches otherwise keeps its own. One walk of the root for
        // all of them, whatever their number, and none when nothing they
        // reach holds user data. The caller holds destroyed.
        static void LetGoOfUserDataOnlyThrough(const Control::ControlList& destroyed, const HUD& root);

        // Whether control, given object as its user data, would hold
        // itself through the counted references of the controls (user data
        // included) while the root does not reach it: no root would ever
        // let go of such a loop, and it would outlive the program's last
        // reference to it. A loop among controls the root reaches is its
        // to break (LetGoOfUserData).
        static bool LoopsOutsideTheRoot(const Control& control, Core::Object* object);

    private:
        // Each control the lists reach through the counted references of
        // the controls, user data included, once, in the order first
        // reached; the walk stamps each with walk, and neither takes nor
        // passes through a control stamped avoided.
        static std::vector<Control*> Held(std::initializer_list<ControlsView> lists, uint64_t walk,
                                          uint64_t avoided);
        static std::vector<Control*> Held(std::initializer_list<ControlsView> lists);
        // Each control lets go of its user data, all of them held until
        // then: what a user data held may be all that held another of them.
        static void LetEachGoOfUserData(const std::vector<Control*>& controls);
        static bool CheckControl(const Control& control, const std::unordered_set<const Control*>& reachable,
                                 const std::unordered_set<const Control*>& heldAsChildren);
    };
}
