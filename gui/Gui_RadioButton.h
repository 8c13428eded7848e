#pragma once

// A checkable button: clicking it checks it and unchecks the other radio
// buttons of the same parent (its group). It draws its skin only, in one of
// ten states: focused, normal, disabled, hover and pressed, each unchecked
// (0 .. 4) and checked (5 .. 9).

#include "Core_RecordFields.h"
#include "Gui_SkinnedControl.h"

namespace GUI
{
    class RadioButton : public SkinnedControl
    {
        friend struct Core::RecordFields;

    public:
        enum SkinState : uint32_t
        {
            FocusedUnchecked = 0,
            NormalUnchecked = 1,
            DisabledUnchecked = 2,
            HoverUnchecked = 3,
            PressedUnchecked = 4,
            CheckedOffset = 5,  // the same looks, checked
        };

        // Unchecked, 13 by 13, the skin "DefaultRadioButtonSkin".
        RadioButton();
        ~RadioButton() override;

        static Core::Object* Create();

        void PushToScript(lua_State* state) override;
        void Save(Core::File& file) override;
        void Load(Core::File& file) override;
        const char* GetClassName() const override { return "GUI::RadioButton"; }
        int GetSize() const override { return static_cast<int>(sizeof(RadioButton)); }

        // The events below do nothing at all while the button is disabled.
        // A click checks the button first.
        void RaiseClick() override;
        void RaiseMouseEnter() override;
        void RaiseMouseLeave() override;
        void RaiseMouseUp(MouseEvent* event) override;
        void RaiseMouseDown(MouseEvent* event) override;
        void Draw(float dt) override;
        void OnEnabledChanged() override;
        void SetFocus() override;
        void KillFocus() override;
        // Calls the checked-changed handlers.
        virtual void RaiseCheckedChanged();

        // Checking an unchecked button raises checked-changed and then
        // unchecks its checked siblings (silently); anything else only
        // stores the value.
        void SetChecked(bool on);
        bool IsChecked() const { return checked; }

        EventHandlerList checkedChangedHandlers;

    private:
        // The skin state of a look: unchecked, or checked.
        void ShowState(uint32_t uncheckedState);

        bool checked = false;
    };
}
