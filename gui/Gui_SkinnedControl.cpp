/*
 * Keeps a skin image in step with the control that owns it. Most overrides run the base Control
 * first and then pass the new state to the skin, while the event overrides call the base only if
 * the control is enabled in its hierarchy. The skin stays null until OnSkinChanged first succeeds,
 * so each use of it is guarded.
 */
#include "Gui_SkinnedControl.h"

#include "Gui_Folders.h"

namespace GUI
{
    // The pointer is stored, not the text, so the name must outlive the control.
    SkinnedControl::SkinnedControl(const char* defaultSkinName)
        : Control(Math::Vector2D(0.0f, 0.0f), Math::Vector2D(64.0f, 64.0f)), defaultSkin(defaultSkinName)
    {
    }

    SkinnedControl::~SkinnedControl() = default;

    void SkinnedControl::PlaceSkin()
    {
        if (skin.Get() != nullptr)
            skin->SetPosition(Math::Point2D(GetAbsolutePosition()));
    }

    void SkinnedControl::SetPosition(const Math::Vector2D& value)
    {
        Control::SetPosition(value);
        PlaceSkin();
    }

    void SkinnedControl::SetVisible(bool on)
    {
        Control::SetVisible(on);
        if (skin.Get() != nullptr)
            skin->SetVisible(on);
    }

    void SkinnedControl::SetModulationColor(const Math::Color& colour)
    {
        Control::SetModulationColor(colour);
        if (skin.Get() != nullptr)
            skin->SetModulationColor(colour);
    }

    void SkinnedControl::RaiseEvent2()
    {
        if (IsEnabledInHierarchy())
            Control::RaiseEvent2();
    }

    void SkinnedControl::RaiseAfterClick()
    {
        if (IsEnabledInHierarchy())
            Control::RaiseAfterClick();
    }

    void SkinnedControl::RaiseAfterDoubleClick()
    {
        if (IsEnabledInHierarchy())
            Control::RaiseAfterDoubleClick();
    }

    void SkinnedControl::RaiseMouseHover()
    {
        if (IsEnabledInHierarchy())
            Control::RaiseMouseHover();
    }

    void SkinnedControl::RaiseMouseMove(MouseEvent* event)
    {
        if (IsEnabledInHierarchy())
            Control::RaiseMouseMove(event);
    }

    void SkinnedControl::RaiseResize()
    {
        // The skin is resized before the base raises the event, so a handler that looks at the
        // skin finds it at the new size.
        if (skin.Get() != nullptr)
        {
            skin->SetWidth(width);
            skin->SetHeight(height);
        }
        Control::RaiseResize();
    }

    Core::SmartPtr<GuiImage> SkinnedControl::MakeSkin(const Core::String& path) const
    {
        // An existing skin acts as the template for its successor; the first one is built from the
        // path at the control's size.
        if (skin.Get() != nullptr)
            return skin->CreateFromTemplate(path);
        Core::SmartPtr<GuiImage> made(MARROW_NEW GuiImage(path, GetControlSize()));
        return made->IsLoaded() ? made : Core::SmartPtr<GuiImage>();
    }

    void SkinnedControl::OnSkinChanged()
    {
        Core::SmartPtr<GuiImage> changed = MakeSkin(GetSkinPath(skinName));
        if (changed.Get() == nullptr)
            changed = MakeSkin(GetSkinPath(defaultSkin));
        // When neither the named nor the default skin loads, the control keeps the image it had,
        // or none.
        if (changed.Get() == nullptr)
            return;
        skin = changed;
        // A new image starts at the origin.
        PlaceSkin();
    }

    void SkinnedControl::UpdatePosition()
    {
        PlaceSkin();
        // Each child repeats this for its own children through the virtual call, as far as its
        // class does so.
        children.ForEach([](Control& child) { child.UpdatePosition(); });
    }

    void SkinnedControl::OnOpacityChanged()
    {
        // The skin gets the effective opacity, not a value passed in, so it has to be told again
        // whenever this hook runs.
        if (skin.Get() != nullptr)
            skin->SetOpacity(GetEffectiveOpacity());
    }

    void SkinnedControl::PrefetchOwned(int level) const
    {
        Control::PrefetchOwned(level);
        if (skin.Get() != nullptr)
            skin->Prefetch(level);
    }
}
