/*
 * Keeps an ordered list from which a control is taken out without a search. Each control stores
 * its slot in attachedIndex; Remove empties that slot, and CloseHoles later packs the list and
 * renumbers the controls. Holds checks slot and control against each other, so an index left over
 * after Clear does no harm.
 */
#include "Gui_AttachedControls.h"

namespace GUI
{
    void AttachedControls::Add(Control* control)
    {
        if (control == nullptr || Holds(control))
            return;
        control->attachedIndex = static_cast<int32_t>(controls.size());
        controls.push_back(control);
    }

    void AttachedControls::Remove(Control* control)
    {
        // The place a control knows may be one of another list, of a root
        // gone since: it counts only where the list holds the control.
        if (!Holds(control))
            return;
        controls[static_cast<std::size_t>(control->attachedIndex)] = nullptr;
        control->attachedIndex = -1;
        // With 5 slots the third hole triggers the packing, as 3 * 2 > 5.
        if (++holes * 2 > controls.size())
            CloseHoles();
    }

    bool AttachedControls::Holds(const Control* control) const
    {
        const int32_t index = control->attachedIndex;
        return index >= 0 && static_cast<std::size_t>(index) < controls.size() &&
               controls[static_cast<std::size_t>(index)] == control;
    }

    const std::vector<Control*>& AttachedControls::Get() const
    {
        CloseHoles();
        return controls;
    }

    void AttachedControls::Clear()
    {
        controls.clear();
        holes = 0;
    }

    void AttachedControls::CloseHoles() const
    {
        if (holes == 0)
            return;
        // The write place kept never passes the read place, so packing in place overwrites no
        // entry still to be read.
        std::size_t kept = 0;
        for (Control* control : controls)
        {
            if (control == nullptr)
                continue;
            control->attachedIndex = static_cast<int32_t>(kept);
            controls[kept++] = control;
        }
        controls.resize(kept);
        holes = 0;
    }
}
