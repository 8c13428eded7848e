#pragma once

// What buttons and radio buttons share: a skin image over the control that
// moves, shows, tints, fades and resizes with it and is replaced when the
// skin's name changes, and events that a disabled control does not raise.

#include "Gui_Control.h"
#include "Gui_GuiImage.h"

namespace GUI
{
    class SkinnedControl : public Control
    {
    public:
        // At (0, 0), 64 by 64, no skin yet; defaultSkin names the look a
        // skin that does not load falls back to (a string literal).
        explicit SkinnedControl(const char* defaultSkin);
        ~SkinnedControl() override;

        // The control's, then the skin's.
        void SetPosition(const Math::Vector2D& position) override;
        void SetVisible(bool on) override;
        void SetModulationColor(const Math::Color& colour) override;
        // Raised only while the control is enabled in its hierarchy.
        void RaiseEvent2() override;
        void RaiseAfterClick() override;
        void RaiseAfterDoubleClick() override;
        void RaiseMouseHover() override;
        void RaiseMouseMove(MouseEvent* event) override;
        // The skin takes the control's size first.
        void RaiseResize() override;
        // A new skin image of the new name with the old one as template; a
        // skin that does not load gives the default skin's look instead.
        void OnSkinChanged() override;
        // The skin to the control's place; the children's positions.
        void UpdatePosition() override;
        void OnOpacityChanged() override;

        const Core::SmartPtr<GuiImage>& GetSkinImage() const { return skin; }

    protected:
        void PrefetchOwned(int level) const override;
        void PlaceSkin();
        // A skin image of the skin at path, or null when it does not load.
        Core::SmartPtr<GuiImage> MakeSkin(const Core::String& path) const;

        Core::SmartPtr<GuiImage> skin;
        const char* defaultSkin;
    };
}
