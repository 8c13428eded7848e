/*
 * Turns mouse, focus and enabled events into one value, look, and draws the button from it. The
 * event methods only store the look; ApplyLook translates it into a skin state at the next Draw or
 * RefreshSkin. Draw then lays skin, text and arrow at rising depth values, each cut to the clip
 * rectangle. A button made while the HUD loads a record stays bare until Load has supplied its
 * skin, arrow images and image context.
 */
#include "Gui_Button.h"

#include "Core_ClassRegistrar.h"
#include "Core_File.h"
#include "Gui_Folders.h"
#include "Gui_Graphics.h"
#include "Gui_HUD.h"
#include "Input_Mouse.h"

#include <algorithm>

namespace GUI
{
    namespace
    {
        const Core::ClassRegistrar buttonRegistrar("GUI::Button", &Button::Create);

        constexpr const char* ButtonSkinName = "DefaultButtonSkin";
    }

    Button::Button() : SkinnedControl(ButtonSkinName)
    {
        // Load reads the skin and makes the images and the context itself, so making them here as
        // well would be wasted work.
        if (HUD::IsLoadingRecord())
            return;
        SetFont("DefaultFont");
        skinName = ButtonSkinName;
        skin = MARROW_NEW GuiImage(GetSkinPath(skinName), Math::Vector2D(75.0f, 25.0f));
        skin->SetPosition(Math::Point2D(0.0f, 0.0f));
        look = focused ? FocusedLook : NormalLook;
        LoadArrowImages();
        imageContext = MARROW_NEW Engine::TextRenderContext();
    }

    Button::~Button() = default;

    Core::Object* Button::Create() { return MARROW_NEW Button(); }

    void Button::LoadArrowImages()
    {
        image = Renderer::GetTexture(GetOverlayPath("ComboDown.png"), true);
        disabledImage = Renderer::GetTexture(GetOverlayPath("ComboDownDisabled.png"), true);
    }

    // ------------------------------------------------------------ overrides

    void Button::RaiseClick()
    {
        if (IsEnabledInHierarchy())
            Control::RaiseClick();
    }

    void Button::RaiseMouseEnter()
    {
        if (!IsEnabledInHierarchy())
            return;
        look = HoverLook;
        Control::RaiseMouseEnter();
    }

    void Button::RaiseMouseLeave()
    {
        if (!IsEnabledInHierarchy())
            return;
        // Leaving goes back to the resting look, which depends on whether the button still has the
        // focus.
        look = focused ? FocusedLook : NormalLook;
        Control::RaiseMouseLeave();
    }

    void Button::RaiseMouseUp(MouseEvent* event)
    {
        if (!IsEnabledInHierarchy())
            return;
        look = HoverLook;
        Control::RaiseMouseUp(event);
    }

    void Button::RaiseMouseDown(MouseEvent* event)
    {
        if (!IsEnabledInHierarchy())
            return;
        look = PressedLook;
        Control::RaiseMouseDown(event);
    }

    // SetEnabled runs this hook over its whole subtree, so a button also changes its look when one
    // of its ancestors is disabled or enabled.
    void Button::OnEnabledChanged() { look = IsEnabledInHierarchy() ? NormalLook : DisabledLook; }

    void Button::SetFocus()
    {
        if (!IsEnabledInHierarchy())
            return;
        Control::SetFocus();
        const HUD* hud = HUD::GetInstance();
        const Input::Mouse* mouse = Input::GetMouse();
        // Mouse button 0 held down over this button means that the focus came with a press: the
        // pressed look must then stay instead of giving way to the focused one.
        const bool heldOverIt = hud != nullptr && hud->GetHoveredControl() == this && mouse != nullptr &&
                                mouse->IsPressed(0);
        if (!heldOverIt)
            look = FocusedLook;
    }

    void Button::KillFocus()
    {
        if (!IsEnabledInHierarchy())
            return;
        Control::KillFocus();
        look = NormalLook;
    }

    // ---------------------------------------------------------------- skin

    void Button::ApplyLook()
    {
        if (skin.Get() == nullptr)
            return;
        // Ordered as the Look values, which index it. With the default states DisabledLook (3)
        // shows skin state 4 and FocusedLook (4) shows skin state 3, so look and state must not be
        // mixed up.
        const int32_t states[5] = {normalState, pressedState, hoverState, disabledState, focusedState};
        // The look may come from a record, so it is checked before it indexes the array; a value
        // out of range leaves the skin in the state it had.
        if (look >= 0 && look < 5)
            skin->SetState(static_cast<uint32_t>(states[look]));
    }

    void Button::RefreshSkin()
    {
        ApplyLook();
        if (skin.Get() == nullptr)
            return;
        skin->LayoutSlices();
        skin->ComputeSlices();
    }

    // ------------------------------------------------------------- drawing

    void Button::Draw(float dt)
    {
        (void)dt;
        if (!IsVisibleInHierarchy())
            return;
        // Must come before the skin is drawn, or a look changed since the last frame would show
        // one frame late.
        ApplyLook();
        const NRectangle clip = GetClipRectangle();
        if (skin.Get() != nullptr)
        {
            skin->SetDepth(z);
            skin->Draw(clip);
        }
        const float opacityNow = GetEffectiveOpacity();
        if (!text.empty())
            DrawText(clip, opacityNow);
        if (focusThroughParent)
            DrawArrow(clip, opacityNow);
    }

    void Button::DrawText(const NRectangle& clip, float opacityNow)
    {
        Graphics* painter = GetGraphics();
        if (painter == nullptr || font.Get() == nullptr)
            return;
        painter->Reset();
        painter->SetOpacity(opacityNow);
        // Slice 4 is the centre of the skin, inside its borders; without a skin the text uses the
        // whole control.
        const NRectangle centre = skin.Get() != nullptr ? static_cast<const NRectangle&>(skin->GetSlice(4)) : rectangle;
        NRectangle textClip;
        NRectangle::Intersect(textClip, centre, clip);
        painter->SetClipRectangle(textClip);
        painter->SetColor(IsEnabledInHierarchy() ? textModulationColor : DisabledTextColor);
        painter->SetDepth(z + 0.1f);
        float textWidth = 0.0f;
        float textHeight = 0.0f;
        font->MeasureString(text, textWidth, textHeight);
        const float lineHeight = font->GetLineHeight();
        // For a centre at left 10 and 60 wide, a text of 40 starts at 10 + 20 * 0.5 = 20. A text
        // of 80 does not fit and starts at the left edge, so that its beginning stays readable and
        // its end is cut.
        float x = centre.width - textWidth > 0.0f ? centre.left + (centre.width - textWidth) * 0.5f : centre.left;
        const float y =
            centre.height - lineHeight > 0.0f ? centre.bottom + (centre.height - lineHeight) * 0.5f : centre.bottom;
        // Applied to both cases above: the starts at 20 and 10 become 22 and 12.
        x += 2.0f;
        painter->DrawText(*textContext, x, y, text, font);
        painter->QueueText(textContext);
    }

    void Button::DrawArrow(const NRectangle& clip, float opacityNow)
    {
        Graphics* painter = GetGraphics();
        if (painter == nullptr || imageContext.Get() == nullptr)
            return;
        painter->Reset();
        painter->SetOpacity(opacityNow);
        painter->SetClipRectangle(clip);
        painter->SetDepth(z + 0.01f);
        painter->SetLinearFiltering(true);
        painter->SetColor(modulationColor);
        const Math::Vector2D at = GetAbsolutePosition();
        // The arrow is a square that fits the shorter side and is never wider than its image. On a
        // button of 64 by 25 with an image 16 wide, side is 16 and the square starts 24 from the
        // left and 4.5 along the height.
        float side = std::min(width, height);
        if (image.Get() != nullptr)
            side = std::min(side, static_cast<float>(image->GetWidth()));
        const TRectangle square(at.x + (width - side) * 0.5f, at.y + (height - side) * 0.5f, side, side);
        painter->DrawImage(*imageContext, square, IsEnabledInHierarchy() ? image : disabledImage);
        painter->QueueImage(imageContext);
    }

    // -------------------------------------------------------------- record

    void Button::Save(Core::File& file)
    {
        Control::Save(file);
        // Load reads the same six values in this order and then the skin, so a change here needs
        // the same change there.
        const int32_t values[6] = {normalState, pressedState, hoverState, disabledState, focusedState, look};
        file.Write(values, sizeof(values));
        file.WriteObject(skin.Get());
    }

    void Button::Load(Core::File& file)
    {
        Control::Load(file);
        // Starts from the current values and is copied back only after a complete read, so a
        // failed read leaves the states and the look as they were.
        int32_t values[6] = {normalState, pressedState, hoverState, disabledState, focusedState, look};
        if (file.Read(values, sizeof(values)))
        {
            normalState = values[0];
            pressedState = values[1];
            hoverState = values[2];
            disabledState = values[3];
            focusedState = values[4];
            look = values[5];
        }
        Core::ReadSmartPointer(file, skin);
        if (file.HasReadError())
            return;
        // The images and the context are not in the record and are made anew. After a read error
        // they are left out, and DrawArrow does nothing without a context.
        LoadArrowImages();
        imageContext = MARROW_NEW Engine::TextRenderContext();
    }
}
