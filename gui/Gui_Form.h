#pragma once

// The toolkit's window: a control with a caption strip, three borders drawn
// from a nine-slice skin, a background picture, a caption text, a close
// button in the caption, dragging by the caption, an active and an inactive
// colour, a modal mode and a short flash that tells the user a modal form
// is waiting. Forms are the GUI root's top-level controls; other controls
// lie in a form's client area, inside the borders.

#include "Core_RecordFields.h"
#include "Engine_TextRenderContext.h"
#include "Gui_Button.h"
#include "Gui_Control.h"
#include "Gui_GuiImage.h"

namespace GUI
{
    class Form : public Control
    {
        friend struct Core::RecordFields;

    public:
        // 256 by 256 at (0, 0), caption 32, borders 8, the skin
        // "DefaultFormSkin", the picture "Gray.png", the font "DefaultFont".
        Form();
        ~Form() override;

        static Core::Object* Create();

        void PushToScript(lua_State* state) override;
        void Save(Core::File& file) override;
        void Load(Core::File& file) override;
        const char* GetClassName() const override { return "GUI::Form"; }
        int GetSize() const override { return static_cast<int>(sizeof(Form)); }

        void SetPosition(const Math::Vector2D& position) override;
        void SetVisible(bool on) override;
        void RaiseMouseUp(MouseEvent* event) override;
        // A press in the caption starts a drag.
        void RaiseMouseDown(MouseEvent* event) override;
        void RaiseResize() override;
        void OnSkinChanged() override;
        // Follows the mouse while dragging.
        void UpdateSelf(float dt) override;
        void Draw(float dt) override;
        Math::Vector2D GetClientOffset() const override { return Math::Vector2D(leftBorderWidth, bottomBorderHeight); }
        void UpdatePosition() override;
        void OnOpacityChanged() override;
        // Takes the focus from the children; the form's own flag stays.
        void KillFocus() override;
        void UpdateClientRectangle() override;
        // The close button: it stays on the form while the form lives.
        bool HoldsAsPart(const Control* child) const override;

        // The form's own hooks.
        virtual void OnAdded() {}
        virtual void OnClosing() {}

        void LayoutBorderImages();
        void SizeCloseButton();
        void PositionCloseButton();
        void PlaceBorderImages(const Math::Point2D& at);
        bool IsMouseInCaption() const;

        void SetModal(bool on);
        bool IsModal() const { return modal; }
        // OnClosing, then destroyed at the end of the update.
        void Close();
        void OnCloseButtonClick(Control* sender);
        // Starts the flash (nothing while one runs).
        void Flash();
        bool IsFlashing() const { return flashing; }
        void SetPicture(const Core::String& path);
        const Core::String& GetPicture() const { return picture; }
        void SetShowOnlyControls(bool on);
        bool GetShowOnlyControls() const { return showOnlyControls; }
        void SetCloseButtonVisible(bool on);
        bool GetCloseButtonVisible() const { return closeButtonVisible; }
        void SetCaptionHeight(float value);
        void SetBottomBorderHeight(float value);
        void SetLeftBorderWidth(float value);
        void SetRightBorderWidth(float value);
        float GetCaptionHeight() const { return captionHeight; }
        float GetBottomBorderHeight() const { return bottomBorderHeight; }
        float GetLeftBorderWidth() const { return leftBorderWidth; }
        float GetRightBorderWidth() const { return rightBorderWidth; }
        void SetInactiveModulationColor(const Math::Color& colour) { inactiveModulationColor = colour; }
        const Math::Color& GetInactiveModulationColor() const { return inactiveModulationColor; }
        bool IsDragging() const { return dragging; }
        Button* GetCloseButton() const { return closeButton.Get(); }
        GuiImage* GetCaptionImage() const { return captionImage.Get(); }
        GuiImage* GetBorderImage(int index) const;  // 0 caption, 1 bottom, 2 left, 3 right
        // The colour the caption and borders were last drawn in.
        const Math::Color& GetDrawnColor() const { return drawnColor; }

        static constexpr Math::Color ActiveColor{2.0f / 255.0f, 106.0f / 255.0f, 254.0f / 255.0f, 1.0f};
        static constexpr Math::Color InactiveColor{129.0f / 255.0f, 169.0f / 255.0f, 232.0f / 255.0f, 1.0f};
        static constexpr float FlashPhase = 0.1f;
        static constexpr float FlashLength = 0.8f;

    private:
        void PrefetchOwned(int level) const override;
        // The close button is shown with the form unless only the controls are.
        void ApplyCloseButtonRule();
        // Stores one border size, then lays the form out again.
        void SetBorder(float Form::*border, float value);
        void UpdateFlash(float dt, Math::Color& colour);
        void DrawPicture();
        void DrawCaptionText();

        Core::SmartPtr<GuiImage> captionImage;
        Core::SmartPtr<GuiImage> bottomBorderImage;
        Core::SmartPtr<GuiImage> leftBorderImage;
        Core::SmartPtr<GuiImage> rightBorderImage;
        Core::SmartPtr<Button> closeButton;
        Core::String picture;
        Core::SmartPtr<Engine::TextRenderContext> pictureContext;
        Core::SmartPtr<Renderer::ITexture> pictureTexture;
        bool closeButtonVisible = true;
        bool showOnlyControls = false;
        bool flashing = false;
        bool flashShowsInactive = true;
        bool modal = false;
        float flashPhaseTimer = 0.0f;
        float flashTimer = 0.0f;
        float captionHeight = 32.0f;
        float bottomBorderHeight = 8.0f;
        float leftBorderWidth = 8.0f;
        float rightBorderWidth = 8.0f;
        Math::Color inactiveModulationColor{0.0f, 0.0f, 0.0f, 1.0f};
        bool dragging = false;
        Math::Vector2D dragOffset;
        Math::Color drawnColor;
    };
}
