/*
 * Keeps a radio button's checked flag and its skin in step. Mouse, focus and enabled events pick
 * an unchecked look, and ShowState turns it into the checked one where needed. A click goes
 * through SetChecked, which runs the handlers, clears the siblings found through the parent and
 * then picks the look afresh.
 */
#include "Gui_RadioButton.h"

#include "Core_ClassRegistrar.h"
#include "Core_File.h"
#include "Gui_Folders.h"
#include "Gui_HUD.h"

namespace GUI
{
    namespace
    {
        const Core::ClassRegistrar radioButtonRegistrar("GUI::RadioButton", &RadioButton::Create);

        constexpr float Side = 13.0f;
        constexpr const char* RadioButtonSkinName = "DefaultRadioButtonSkin";
    }

    RadioButton::RadioButton() : SkinnedControl(RadioButtonSkinName)
    {
        // While a record is loading, the members keep their initial values and no default skin is
        // made, since Load reads the skin from the file.
        if (HUD::IsLoadingRecord())
            return;
        checked = false;
        width = Side;
        height = Side;
        skin = MARROW_NEW GuiImage(GetSkinPath(RadioButtonSkinName), Math::Vector2D(Side, Side));
        skin->SetPosition(Math::Point2D(0.0f, 0.0f));
        ShowState(NormalUnchecked);
    }

    RadioButton::~RadioButton() = default;

    Core::Object* RadioButton::Create() { return MARROW_NEW RadioButton(); }

    void RadioButton::ShowState(uint32_t uncheckedState)
    {
        // The checked looks follow the unchecked ones in the same order: HoverUnchecked is 3, so a
        // checked button under the mouse shows 3 + 5 = 8.
        if (skin.Get() != nullptr)
            skin->SetState(checked ? uncheckedState + CheckedOffset : uncheckedState);
    }

    void RadioButton::SetChecked(bool on)
    {
        // A handler may drop the last other reference to this button; the hold keeps it alive for
        // the member accesses that follow.
        const Core::SmartPtr<Control> hold = HoldWhileHandlersRun();
        if (!checked && on)
        {
            // Set before the handlers run, so they see the new value, and a nested
            // SetChecked(true) takes the other branch instead of raising the event again.
            checked = true;
            RaiseCheckedChanged();
            if (parent != nullptr)
            {
                // The handlers may change the group.
                parent->GetChildren().ForEach([this](Control& sibling) {
                    auto* radio = dynamic_cast<RadioButton*>(&sibling);
                    // Passing false takes the storing branch, so the sibling raises nothing and
                    // does not walk the group in turn.
                    if (radio != nullptr && radio != this && radio->checked)
                        radio->SetChecked(false);
                });
            }
        }
        else
        {
            checked = on;
        }
        // Chosen last, from the state the handlers left behind. Focus is asked before the enabled
        // state and so wins over it.
        if (focused)
            ShowState(FocusedUnchecked);
        else if (IsEnabledInHierarchy())
            ShowState(NormalUnchecked);
        else
            ShowState(DisabledUnchecked);
    }

    void RadioButton::RaiseCheckedChanged() { RaiseHeld(checkedChangedHandlers); }

    // ------------------------------------------------------------ overrides

    void RadioButton::RaiseClick()
    {
        if (!IsEnabledInHierarchy())
            return;
        // Covers both calls below, as each may run handlers that release the button.
        const Core::SmartPtr<Control> hold = HoldWhileHandlersRun();
        SetChecked(true);
        Control::RaiseClick();
    }

    void RadioButton::RaiseMouseEnter()
    {
        if (!IsEnabledInHierarchy())
            return;
        ShowState(HoverUnchecked);
        Control::RaiseMouseEnter();
    }

    void RadioButton::RaiseMouseLeave()
    {
        if (!IsEnabledInHierarchy())
            return;
        ShowState(focused ? FocusedUnchecked : NormalUnchecked);
        Control::RaiseMouseLeave();
    }

    void RadioButton::RaiseMouseUp(MouseEvent* event)
    {
        if (!IsEnabledInHierarchy())
            return;
        // A released button shows the hover look, not the normal one; RaiseMouseLeave changes it
        // back.
        ShowState(HoverUnchecked);
        Control::RaiseMouseUp(event);
    }

    void RadioButton::RaiseMouseDown(MouseEvent* event)
    {
        if (!IsEnabledInHierarchy())
            return;
        ShowState(PressedUnchecked);
        Control::RaiseMouseDown(event);
    }

    void RadioButton::Draw(float dt)
    {
        (void)dt;
        if (!IsVisibleInHierarchy() || skin.Get() == nullptr)
            return;
        // The depth is passed on at each draw, so a change of z since the last one takes effect.
        skin->SetDepth(z);
        skin->Draw(GetClipRectangle());
    }

    void RadioButton::OnEnabledChanged() { ShowState(IsEnabledInHierarchy() ? NormalUnchecked : DisabledUnchecked); }

    void RadioButton::SetFocus()
    {
        if (!IsEnabledInHierarchy())
            return;
        Control::SetFocus();
        ShowState(FocusedUnchecked);
    }

    void RadioButton::KillFocus()
    {
        if (!IsEnabledInHierarchy())
            return;
        Control::KillFocus();
        ShowState(NormalUnchecked);
    }

    // -------------------------------------------------------------- record

    void RadioButton::Save(Core::File& file)
    {
        // Load reads in this same order: the base record, the skin, then one byte for the flag.
        Control::Save(file);
        file.WriteObject(skin.Get());
        file.WriteValue(static_cast<uint8_t>(checked ? 1 : 0));
    }

    void RadioButton::Load(Core::File& file)
    {
        Control::Load(file);
        Core::ReadSmartPointer(file, skin);
        uint8_t flag = 0;
        // A failed read keeps the current value; any byte other than 0 counts as checked.
        if (file.ReadValue(flag))
            checked = flag != 0;
    }
}
