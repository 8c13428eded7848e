/*
 * Implements a window with a caption, borders, a picture and a close button, which can be dragged
 * by its caption. Mouse down in the caption starts a drag, UpdateSelf moves the form while it
 * lasts, and mouse up ends it. SetPosition, RaiseResize and SetBorder keep the border images in
 * step with the form's geometry. Draw paints borders, picture and caption text and also advances
 * the flash. The close button is held by its own pointer and added as a child, and its click
 * handler points back at the form, so the destructor has to undo these ties.
 */
#include "Gui_Form.h"

#include "Core_ClassRegistrar.h"
#include "Core_File.h"
#include "Gui_Display.h"
#include "Gui_Folders.h"
#include "Gui_Graphics.h"
#include "Gui_HUD.h"
#include "Gui_RecordIO.h"
#include "Input_Mouse.h"

#include <algorithm>

namespace GUI
{
    namespace
    {
        // Pairs the class name with Create during static initialisation.
        const Core::ClassRegistrar formRegistrar("GUI::Form", &Form::Create);

        constexpr const char* FormSkinName = "DefaultFormSkin";

        // The first four numbers go to the border images and the last three to the close button.
        // One skin serves both, so the values have to agree with the states in that skin.
        enum FormSkinState : uint32_t
        {
            CaptionState = 0,
            LeftBorderState = 1,
            RightBorderState = 2,
            BottomBorderState = 3,
            CloseNormalState = 4,
            ClosePressedState = 5,
            CloseHoverState = 6,
        };

        // Takes out of list every handler that calls form.
        void ForgetHandlersOf(EventHandlerList& list, const Form* form)
        {
            using FormHandler = MemberFunction1Param<Form, Control*>;
            // remove_if moves the kept handlers to the front and erase destroys the rest. The cast
            // matches only handlers made with Form itself as target class, which is what
            // AddEventHandler deduces from &Form::OnCloseButtonClick.
            list.erase(std::remove_if(list.begin(), list.end(),
                                      [form](const std::unique_ptr<EventHandler>& handler) {
                                          const auto* held = dynamic_cast<const FormHandler*>(handler.get());
                                          return held != nullptr && held->object == form;
                                      }),
                       list.end());
        }

        Core::SmartPtr<GuiImage> MakeBorder(const Core::String& path, float w, float h, uint32_t state)
        {
            Core::SmartPtr<GuiImage> image(MARROW_NEW GuiImage(path, Math::Vector2D(w, h)));
            image->SetState(state);
            return image;
        }
    }

    Form::Form() : Control(Math::Vector2D(0.0f, 0.0f), Math::Vector2D(64.0f, 64.0f))
    {
        // During a load the border images, the close button and the flags come from the record, so
        // building defaults here would be wasted work.
        if (HUD::IsLoadingRecord())
            return;
        captionHeight = 32.0f;
        bottomBorderHeight = 8.0f;
        leftBorderWidth = 8.0f;
        rightBorderWidth = 8.0f;
        modal = false;
        // Replaces the 64 by 64 handed to Control. The members are assigned directly, so no resize
        // handling runs before the images and the button exist.
        width = 256.0f;
        height = 256.0f;

        const Core::String skinPath = GetSkinPath(FormSkinName);
        // The side borders fill the height between caption and bottom border: 256 - 32 - 8 = 216.
        const float sideHeight = height - captionHeight - bottomBorderHeight;
        captionImage = MakeBorder(skinPath, width, captionHeight, CaptionState);
        bottomBorderImage = MakeBorder(skinPath, width, bottomBorderHeight, BottomBorderState);
        leftBorderImage = MakeBorder(skinPath, leftBorderWidth, sideHeight, LeftBorderState);
        rightBorderImage = MakeBorder(skinPath, rightBorderWidth, sideHeight, RightBorderState);
        dragging = false;

        closeButton = MARROW_NEW Button();
        // Sizing comes before positioning, which subtracts the button's own width and height.
        SizeCloseButton();
        PositionCloseButton();
        closeButton->SetSkin(FormSkinName);
        closeButton->SetNormalSkinState(CloseNormalState);
        closeButton->SetPressedSkinState(ClosePressedState);
        closeButton->SetHoverSkinState(CloseHoverState);
        // Disabled and focused share the normal state, so neither changes the button's look.
        closeButton->SetDisabledSkinState(CloseNormalState);
        closeButton->SetFocusedSkinState(CloseNormalState);
        closeButton->RefreshSkin();
        closeButton->SetTabStop(false);
        closeButton->SetClipMode(ClipToParent);
        closeButton->SetName("CloseCloseClose");
        closeButton->SetEnterClicks(false);
        // The handler keeps a raw pointer to this form; the destructor takes it off again.
        AddEventHandler(closeButton->clickHandlers, this, &Form::OnCloseButtonClick);
        AddControl(closeButton.Get());

        SetPicture(GetSkinFilePath("Gray.png"));
        SetPosition(Math::Vector2D(0.0f, 0.0f));
        SetFont("DefaultFont");

        flashPhaseTimer = 0.0f;
        flashTimer = 0.0f;
        closeButtonVisible = true;
        showOnlyControls = false;
        flashing = false;
        flashShowsInactive = true;
        modulationColor = ActiveColor;
        inactiveModulationColor = InactiveColor;
    }

    Form::~Form()
    {
        // The program may hold the close button beyond the form: it is then
        // a plain button that closes nothing.
        if (closeButton.Get() == nullptr)
            return;
        // Without this, a click on a button that outlives the form would call through a dangling
        // pointer.
        ForgetHandlersOf(closeButton->clickHandlers, this);
        // A button that has meanwhile been given another parent is left where it is.
        if (closeButton->GetParent() == this)
            RemoveChild(closeButton.Get());
    }

    Core::Object* Form::Create() { return MARROW_NEW Form(); }

    // Index order is caption, bottom, left, right, which is also the drawing order. An index out
    // of range and a missing image both give null, so the loops in Draw and PrefetchOwned need a
    // single test.
    GuiImage* Form::GetBorderImage(int index) const
    {
        const Core::SmartPtr<GuiImage>* images[4] = {&captionImage, &bottomBorderImage, &leftBorderImage,
                                                     &rightBorderImage};
        return index >= 0 && index < 4 ? images[index]->Get() : nullptr;
    }

    // ---------------------------------------------------------------- layout

    void Form::LayoutBorderImages()
    {
        // Only sizes are set here; PlaceBorderImages sets the positions. A change of size or
        // border therefore needs both, or the images no longer meet at the corners.
        const float sideHeight = height - captionHeight - bottomBorderHeight;
        if (captionImage.Get() != nullptr)
        {
            captionImage->SetWidth(width);
            captionImage->SetHeight(captionHeight);
        }
        if (bottomBorderImage.Get() != nullptr)
        {
            bottomBorderImage->SetWidth(width);
            bottomBorderImage->SetHeight(bottomBorderHeight);
        }
        if (leftBorderImage.Get() != nullptr)
        {
            leftBorderImage->SetWidth(leftBorderWidth);
            leftBorderImage->SetHeight(sideHeight);
        }
        if (rightBorderImage.Get() != nullptr)
        {
            rightBorderImage->SetWidth(rightBorderWidth);
            rightBorderImage->SetHeight(sideHeight);
        }
    }

    void Form::SizeCloseButton()
    {
        if (closeButton.Get() == nullptr)
            return;
        // The button is a square 2 smaller than the caption, held between 2 and 20: a caption of
        // 32 gives 20, one of 12 gives 10, and one of 0 still gives 2.
        const float side = std::clamp(captionHeight - 2.0f, 2.0f, 20.0f);
        closeButton->SetSize(side, side);
    }

    void Form::PositionCloseButton()
    {
        if (closeButton.Get() == nullptr)
            return;
        // With the default borders and a button of 20, both coordinates are 256 - 8 - 20 - 2 =
        // 226. The button's current size enters here, so SizeCloseButton has to run first.
        closeButton->SetPosition(Math::Vector2D(width - leftBorderWidth - closeButton->GetWidth() - 2.0f,
                                                height - bottomBorderHeight - closeButton->GetHeight() - 2.0f));
    }

    void Form::PlaceBorderImages(const Math::Point2D& at)
    {
        // The origin is at the bottom left, so the caption lies at the top: for a height of 256
        // and a caption of 32 it starts 224 above the form's position.
        if (captionImage.Get() != nullptr)
            captionImage->SetPosition(Math::Point2D(at.x, at.y + height - captionHeight));
        if (bottomBorderImage.Get() != nullptr)
            bottomBorderImage->SetPosition(at);
        if (leftBorderImage.Get() != nullptr)
            leftBorderImage->SetPosition(Math::Point2D(at.x, at.y + bottomBorderHeight));
        if (rightBorderImage.Get() != nullptr)
            rightBorderImage->SetPosition(Math::Point2D(at.x + width - rightBorderWidth, at.y + bottomBorderHeight));
    }

    bool Form::IsMouseInCaption() const
    {
        const Math::Vector2D at = GetAbsolutePosition();
        NRectangle caption(at.x, at.y + height - captionHeight, width, captionHeight);
        // Only the part of the caption that shows inside the parent counts, so a press over a
        // cut-off part starts no drag.
        if (parent != nullptr)
            NRectangle::Intersect(caption, caption, parent->GetVisibleClientRectangle());
        const Math::Point2D mouse = GUI::GetMousePosition();
        return caption.Contains(mouse.x, mouse.y);
    }

    // ------------------------------------------------------------ overrides

    void Form::SetPosition(const Math::Vector2D& value)
    {
        Control::SetPosition(value);
        // The images are placed by absolute position, so the base has to take the new value first.
        PlaceBorderImages(Math::Point2D(GetAbsolutePosition()));
    }

    void Form::UpdatePosition()
    {
        // The form's own position is unchanged here; the images and the children are placed again,
        // for instance after a border has changed.
        PlaceBorderImages(Math::Point2D(GetAbsolutePosition()));
        children.ForEach([](Control& child) { child.UpdatePosition(); });
    }

    void Form::UpdateClientRectangle()
    {
        // The default form of 256 by 256 gets a client area of 240 by 216, starting 8 from the
        // left and 8 from the bottom.
        clientRectangle = NRectangle(rectangle.left + leftBorderWidth, rectangle.bottom + bottomBorderHeight,
                                     width - rightBorderWidth - leftBorderWidth,
                                     height - captionHeight - bottomBorderHeight);
    }

    // The null test matters when the form has no close button: a null child would otherwise equal
    // the null pointer and count as a part.
    bool Form::HoldsAsPart(const Control* child) const { return child != nullptr && child == closeButton.Get(); }

    void Form::SetVisible(bool on)
    {
        // The base call goes first because the rule asks IsVisibleInHierarchy.
        Control::SetVisible(on);
        ApplyCloseButtonRule();
    }

    // The button shows only when the form is visible, showOnlyControls is off and
    // closeButtonVisible is on. closeButtonVisible itself is not touched, so hiding and showing
    // the form brings back the earlier choice.
    void Form::ApplyCloseButtonRule()
    {
        if (closeButton.Get() != nullptr)
            closeButton->SetVisible(IsVisibleInHierarchy() && !showOnlyControls ? closeButtonVisible : false);
    }

    void Form::RaiseMouseDown(MouseEvent* event)
    {
        if (IsMouseInCaption() && !showOnlyControls)
        {
            dragging = true;
            // The offset keeps the grabbed point under the mouse. With the form at (100, 100) and
            // the mouse at (130, 345) it is (30, 245); when the mouse reaches (150, 355),
            // UpdateSelf puts the form at (120, 110).
            dragOffset = GUI::GetMousePosition() - position;
        }
        else
        {
            dragging = false;
            dragOffset = Math::Vector2D(0.0f, 0.0f);
        }
        // The base call comes last, so whatever it runs finds the drag state already settled.
        Control::RaiseMouseDown(event);
    }

    void Form::UpdateSelf(float dt)
    {
        (void)dt;
        const Input::Mouse* mouse = Input::GetMouse();
        // The null test is needed because GetMousePosition gives (0, 0) without a mouse, which
        // would throw the form to minus the offset.
        if (dragging && mouse != nullptr && mouse->IsMoved())
            SetPosition(GUI::GetMousePosition() - dragOffset);
    }

    void Form::RaiseMouseUp(MouseEvent* event)
    {
        if (dragging)
        {
            dragging = false;
            dragOffset = Math::Vector2D(0.0f, 0.0f);
        }
        Control::RaiseMouseUp(event);
    }

    void Form::RaiseResize()
    {
        // The close button's resize handlers run in between.
        const Core::SmartPtr<Control> hold = HoldWhileHandlersRun();
        // The hold above keeps the form alive to the end of this method, even if a handler drops
        // the last other reference to it.
        LayoutBorderImages();
        SizeCloseButton();
        PositionCloseButton();
        // Setting the same position again moves the caption and the right border, whose places
        // depend on the new height and width.
        SetPosition(position);
        Control::RaiseResize();
    }

    void Form::OnSkinChanged()
    {
        // A skin that does not load gives the default skin's look instead.
        const Core::String path = GetSkinPath(skinName);
        const Core::String fallback = GetSkinPath(FormSkinName);
        bool loaded = true;
        // Each image is replaced separately, so one that fails takes the default look while the
        // others keep the new skin. If the default fails too, the old image stays.
        for (Core::SmartPtr<GuiImage>* image : {&captionImage, &bottomBorderImage, &leftBorderImage, &rightBorderImage})
        {
            if (image->Get() == nullptr)
                continue;
            Core::SmartPtr<GuiImage> changed = (*image)->CreateFromTemplate(path);
            if (changed.Get() == nullptr)
            {
                // A single failure is enough to leave the close button's skin unchanged.
                loaded = false;
                changed = (*image)->CreateFromTemplate(fallback);
            }
            if (changed.Get() != nullptr)
                *image = changed;
        }
        // The close button wears the form's skin: it changes only to one that loads.
        if (closeButton.Get() != nullptr && loaded)
            closeButton->SetSkin(skinName);
        // Puts the newly created images at the form's place.
        SetPosition(position);
    }

    void Form::OnOpacityChanged()
    {
        // DrawPicture later reads the opacity back from the caption image, so the picture fades
        // together with the borders.
        const float effective = GetEffectiveOpacity();
        for (const Core::SmartPtr<GuiImage>* image : {&captionImage, &bottomBorderImage, &leftBorderImage, &rightBorderImage})
        {
            if (image->Get() != nullptr)
                (*image)->SetOpacity(effective);
        }
        if (closeButton.Get() != nullptr)
            closeButton->SetOpacity(effective);
    }

    void Form::KillFocus()
    {
        // For a disabled form nothing happens at all: the tab stops stay and the children are not
        // told.
        if (!IsEnabledInHierarchy())
            return;
        ResetTabStops();
        children.ForEach([](Control& child) { child.KillFocus(); });
    }

    // ------------------------------------------------------ form operations

    void Form::SetModal(bool on)
    {
        // Without a change the HUD is not touched. Otherwise the flag is set even when there is no
        // HUD to tell.
        if (on == modal)
            return;
        modal = on;
        HUD* hud = HUD::GetInstance();
        if (hud == nullptr)
            return;
        if (on)
        {
            auto* previous = dynamic_cast<Form*>(hud->GetModalForm());
            // Only the flag of the former modal form is cleared. Calling its SetModal(false) would
            // also empty the HUD's entry, which is about to be overwritten anyway.
            if (previous != nullptr && previous != this)
                previous->modal = false;
            hud->SetModalForm(this);
        }
        else if (hud->GetModalForm() == this)
        {
            // Reached only while the HUD still names this form, so switching off one form does not
            // end another's modal state.
            hud->SetModalForm(nullptr);
        }
    }

    void Form::Close()
    {
        // OnClosing runs while the form is still whole, and Destroy follows whatever it does.
        OnClosing();
        Destroy();
    }

    void Form::OnCloseButtonClick(Control* sender)
    {
        (void)sender;
        Close();
    }

    void Form::Flash()
    {
        // Only the flag is set, so a call during a running flash does not prolong it. The timers
        // move in Draw, and only while the form is active, so a flash asked of an inactive form
        // waits until then.
        flashing = true;
    }

    void Form::SetPicture(const Core::String& path)
    {
        picture = path;
        pictureTexture = Renderer::GetTexture(picture, true);
        // Each picture gets a new context, so nothing drawn for the former one is reused.
        pictureContext = MARROW_NEW Engine::TextRenderContext();
    }

    void Form::SetShowOnlyControls(bool on)
    {
        showOnlyControls = on;
        ApplyCloseButtonRule();
    }

    void Form::SetCloseButtonVisible(bool on)
    {
        closeButtonVisible = on;
        ApplyCloseButtonRule();
    }

    // The one path behind the four border setters; the member pointer picks which border changes.
    // As in RaiseResize, the button is sized before it is positioned.
    void Form::SetBorder(float Form::*border, float value)
    {
        // The close button's resize handlers run in between.
        const Core::SmartPtr<Control> hold = HoldWhileHandlersRun();
        this->*border = value;
        SetPosition(position);
        LayoutBorderImages();
        SizeCloseButton();
        PositionCloseButton();
        // The images have their new sizes by now, and the children are told to update their
        // positions as well.
        UpdatePosition();
    }

    void Form::SetCaptionHeight(float value) { SetBorder(&Form::captionHeight, value); }
    void Form::SetBottomBorderHeight(float value) { SetBorder(&Form::bottomBorderHeight, value); }
    void Form::SetLeftBorderWidth(float value) { SetBorder(&Form::leftBorderWidth, value); }
    void Form::SetRightBorderWidth(float value) { SetBorder(&Form::rightBorderWidth, value); }

    // ------------------------------------------------------------- drawing

    void Form::UpdateFlash(float dt, Math::Color& colour)
    {
        flashPhaseTimer += dt;
        // The two colours swap each time the phase timer passes FlashPhase. The timer restarts
        // from zero, so the excess of a long frame is dropped.
        if (flashPhaseTimer > FlashPhase)
        {
            flashPhaseTimer = 0.0f;
            flashShowsInactive = !flashShowsInactive;
        }
        colour = flashShowsInactive ? inactiveModulationColor : modulationColor;
        flashTimer += dt;
        if (flashTimer > FlashLength)
        {
            // Everything returns to its starting values, so the next flash again begins with the
            // inactive colour. The frame that ends the flash already uses the active one.
            flashPhaseTimer = 0.0f;
            flashTimer = 0.0f;
            colour = modulationColor;
            flashing = false;
            flashShowsInactive = true;
        }
    }

    void Form::Draw(float dt)
    {
        // With showOnlyControls the frame, picture and caption text are all left out, and a
        // running flash stands still.
        if (showOnlyControls || !IsVisibleInHierarchy())
            return;
        const HUD* hud = HUD::GetInstance();
        const bool active = hud != nullptr && hud->GetActiveControl() == this;
        Math::Color colour = active ? modulationColor : inactiveModulationColor;
        // An inactive form already wears the inactive colour, so flashing is limited to the active
        // one.
        if (active && flashing)
            UpdateFlash(dt, colour);
        drawnColor = colour;

        // A form without a parent is clipped to the whole display, any other to its parent's
        // client area.
        const NRectangle clip = parent != nullptr ? parent->GetClientRectangle()
                                                  : NRectangle(0.0f, 0.0f, static_cast<float>(GetDisplayWidth()),
                                                               static_cast<float>(GetDisplayHeight()));
        for (int i = 0; i < 4; ++i)
        {
            if (GuiImage* image = GetBorderImage(i))
            {
                // All four images get depth and colour before the first one is drawn.
                image->SetDepth(z);
                image->SetModulationColor(colour);
            }
        }
        for (int i = 0; i < 4; ++i)
        {
            if (GuiImage* image = GetBorderImage(i))
                image->Draw(clip);
        }
        DrawPicture();
        DrawCaptionText();
    }

    void Form::PrefetchOwned(int level) const
    {
        Control::PrefetchOwned(level);
        for (int i = 0; i < 4; ++i)
        {
            if (const GuiImage* image = GetBorderImage(i))
                image->Prefetch(level);
        }
    }

    void Form::DrawPicture()
    {
        Graphics* painter = GetGraphics();
        if (painter == nullptr || pictureContext.Get() == nullptr)
            return;
        painter->Reset();
        // Without a caption image the opacity is worked out from the form itself.
        painter->SetOpacity(captionImage.Get() != nullptr ? captionImage->GetOpacity() : GetEffectiveOpacity());
        painter->SetDepth(z);
        painter->SetLinearFiltering(true);
        painter->DrawImage(*pictureContext, TRectangle(visibleClientRectangle), pictureTexture);
        painter->QueueImage(pictureContext);
        // Filtering is turned on for the picture alone and off again, so later drawing with this
        // painter does not inherit it.
        painter->SetLinearFiltering(false);
    }

    void Form::DrawCaptionText()
    {
        Graphics* painter = GetGraphics();
        if (painter == nullptr || captionImage.Get() == nullptr)
            return;
        const Math::Point2D at = captionImage->GetPosition();
        const NRectangle caption(at.x, at.y, captionImage->GetWidth(), captionImage->GetHeight());
        // Text longer than the caption is cut at its edge rather than running over the form's
        // surroundings.
        painter->SetClipRectangle(caption);
        painter->SetFont(font);
        // The small step in depth sets the text apart from the caption image, which is drawn at z.
        painter->SetDepth(z + 0.1f);
        painter->SetColor(textModulationColor);
        float y = caption.bottom;
        // Centres the line in the caption: a height of 32 and a line of 16 raise it by 8. A line
        // as tall as the caption or taller, or a missing font, leaves the text at the bottom edge.
        if (font.Get() != nullptr && font->GetLineHeight() < caption.height)
            y += (captionHeight - font->GetLineHeight()) * 0.5f;
        painter->DrawText(*textContext, caption.left, y, text, font);
        painter->QueueText(textContext);
    }

    // -------------------------------------------------------------- record

    void Form::Save(Core::File& file)
    {
        // Load reads the same items in the same order, so a change here needs the matching change
        // there. The picture goes in as a path; its texture is fetched again on loading.
        Control::Save(file);
        file.WriteObject(captionImage.Get());
        file.WriteObject(bottomBorderImage.Get());
        file.WriteObject(leftBorderImage.Get());
        file.WriteObject(rightBorderImage.Get());
        file.WriteObject(closeButton.Get());
        RecordIO::WritePath(file, picture);
        RecordIO::WriteFlags(file, {closeButtonVisible, showOnlyControls, flashing, flashShowsInactive, modal});
        const float values[6] = {flashPhaseTimer, flashTimer,      captionHeight,
                                 bottomBorderHeight, leftBorderWidth, rightBorderWidth};
        file.Write(values, sizeof(values));
        Math::WriteColor(file, inactiveModulationColor);
        RecordIO::WriteFlags(file, {dragging});
        Math::WriteVector2D(file, dragOffset);
    }

    void Form::Load(Core::File& file)
    {
        Control::Load(file);
        Core::ReadSmartPointer(file, captionImage);
        Core::ReadSmartPointer(file, bottomBorderImage);
        Core::ReadSmartPointer(file, leftBorderImage);
        Core::ReadSmartPointer(file, rightBorderImage);
        Core::ReadSmartPointer(file, closeButton);
        RecordIO::ReadPath(file, picture);
        RecordIO::ReadFlags(file, {&closeButtonVisible, &showOnlyControls, &flashing, &flashShowsInactive, &modal});
        // Starts from the present values and copies back only after a successful read, so a failed
        // one leaves the timers and borders as they were. The order has to match the array in
        // Save.
        float values[6] = {flashPhaseTimer, flashTimer, captionHeight, bottomBorderHeight, leftBorderWidth, rightBorderWidth};
        if (file.Read(values, sizeof(values)))
        {
            flashPhaseTimer = values[0];
            flashTimer = values[1];
            captionHeight = values[2];
            bottomBorderHeight = values[3];
            leftBorderWidth = values[4];
            rightBorderWidth = values[5];
        }
        Math::ReadColor(file, inactiveModulationColor);
        RecordIO::ReadFlags(file, {&dragging});
        Math::ReadVector2D(file, dragOffset);
        // After a read error neither the texture nor the click handler is set up.
        if (file.HasReadError())
            return;
        // The record holds neither texture nor context, so both are made anew from the path.
        pictureTexture = Renderer::GetTexture(picture, true);
        pictureContext = MARROW_NEW Engine::TextRenderContext();
        // Save does not write this handler itself, so it is attached here, or the loaded button
        // would not close the form. AddEventHandler skips it if it is already in the list.
        if (closeButton.Get() != nullptr)
            AddEventHandler(closeButton->clickHandlers, this, &Form::OnCloseButtonClick);
    }
}
