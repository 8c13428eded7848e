#pragma once

// A GUI root and what it runs on besides its window and renderer: a font
// cache, a render queue that draws with the renderer, the mouse and the
// keyboard of the window. Started once the window and the renderer stand,
// stopped before they go.

#include "Engine_BitmapFont.h"
#include "Gui_HUD.h"
#include "Input_Keyboard.h"
#include "Input_Mouse.h"
#include "Internal_RenderQueue.h"
#include "Renderer_IRenderer.h"

#include <memory>

namespace TestSupport
{
    struct GuiRoot
    {
        void StartGui(Renderer::IRenderer* renderer, void* window)
        {
            Engine::SetFontCache(&fonts);
            queue = std::make_unique<Engine::RenderQueue>();
            queue->SetRenderer(renderer);
            mouse = Input::CreateMouse();
            mouse->SetWindow(window);
            keyboard = Input::CreateKeyboard();
            hud = std::make_unique<GUI::HUD>();
        }

        // The root first (its controls hold fonts and textures), then what
        // it runs on.
        void StopGui()
        {
            hud.reset();
            keyboard = nullptr;
            mouse = nullptr;
            queue.reset();
            Engine::SetFontCache(nullptr);
            fonts.clear();
        }

        Engine::FontCache fonts;
        std::unique_ptr<Engine::RenderQueue> queue;
        Core::SmartPtr<Input::Mouse> mouse;
        Core::SmartPtr<Input::Keyboard> keyboard;
        std::unique_ptr<GUI::HUD> hud;
    };
}
