#pragma once

// The GUI root's attached controls: every control put into the GUI and not
// taken out since, in the order they came. The hover and topmost searches
// walk them, and the root's record keeps their order, which also settles
// which of two controls of the same z the mouse hovers.
//
// A control is in the list once at most and knows its place there, so that
// taking it out costs no search: it leaves a hole, closed at the list's next
// read or once the holes are half of it, so the order stays.

#include "Gui_Control.h"

#include <cstddef>
#include <vector>

namespace GUI
{
    class AttachedControls
    {
    public:
        // Appended unless null or already in the list.
        void Add(Control* control);
        // Nothing done for a control that is not in the list.
        void Remove(Control* control);
        bool Holds(const Control* control) const;
        // The controls in order, without holes.
        const std::vector<Control*>& Get() const;
        void Clear();

    private:
        void CloseHoles() const;

        // Closing the holes changes neither the controls nor their order.
        mutable std::vector<Control*> controls;
        mutable std::size_t holes = 0;
    };
}
