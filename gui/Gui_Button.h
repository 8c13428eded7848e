#pragma once

// A push button: a skin stretched over the control, the text centred on the
// skin's centre slice and, for a button acting for its parent, a small arrow
// centred on the control. Its look (normal, pressed, hover, disabled,
// focused) follows the mouse, the focus and its enabled state; the skin
// shows the state of the look from the next draw on.

#include "Core_RecordFields.h"
#include "Engine_TextRenderContext.h"
#include "Gui_SkinnedControl.h"

namespace GUI
{
    class Button : public SkinnedControl
    {
        friend struct Core::RecordFields;

    public:
        enum Look : int32_t
        {
            NormalLook = 0,
            PressedLook = 1,
            HoverLook = 2,
            DisabledLook = 3,
            FocusedLook = 4,
        };

        // The skin "DefaultButtonSkin" (75 by 25) on a control of 64 by 64.
        Button();
        ~Button() override;

        static Core::Object* Create();

        void PushToScript(lua_State* state) override;
        void Save(Core::File& file) override;
        void Load(Core::File& file) override;
        const char* GetClassName() const override { return "GUI::Button"; }
        int GetSize() const override { return static_cast<int>(sizeof(Button)); }

        // The events below do nothing at all while the button is disabled.
        void RaiseClick() override;
        void RaiseMouseEnter() override;
        void RaiseMouseLeave() override;
        void RaiseMouseUp(MouseEvent* event) override;
        void RaiseMouseDown(MouseEvent* event) override;
        void Draw(float dt) override;
        void OnEnabledChanged() override;
        void SetFocus() override;
        void KillFocus() override;

        // The skin state each look shows; applied at RefreshSkin or the next draw.
        void SetNormalSkinState(int32_t state) { normalState = state; }
        void SetPressedSkinState(int32_t state) { pressedState = state; }
        void SetHoverSkinState(int32_t state) { hoverState = state; }
        void SetDisabledSkinState(int32_t state) { disabledState = state; }
        void SetFocusedSkinState(int32_t state) { focusedState = state; }
        // The skin shows the state of the current look.
        void ApplyLook();
        void RefreshSkin();

        int32_t GetLook() const { return look; }
        const Core::SmartPtr<Engine::TextRenderContext>& GetImageContext() const { return imageContext; }

        // The colour of a disabled button's text: (172, 168, 153) / 255.
        static constexpr Math::Color DisabledTextColor{0.6745098f, 0.6588235f, 0.6f, 1.0f};

    private:
        void LoadArrowImages();
        void DrawText(const NRectangle& clip, float opacityNow);
        void DrawArrow(const NRectangle& clip, float opacityNow);

        int32_t normalState = 0;
        int32_t pressedState = 1;
        int32_t hoverState = 2;
        int32_t disabledState = 4;
        int32_t focusedState = 3;
        int32_t look = NormalLook;
        Core::SmartPtr<Engine::TextRenderContext> imageContext;
        Core::SmartPtr<Renderer::ITexture> image;
        Core::SmartPtr<Renderer::ITexture> disabledImage;
    };
}
