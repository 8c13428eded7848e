#pragma once

// What a GUI root needs to run, around one root: a window of the given size
// and its renderer (the controls' pictures are textures), a font cache, a
// render queue, the mouse and the keyboard. Without a display the window is
// not made and there is no root.

#include "Engine_BitmapFont.h"
#include "Engine_RenderingWindow.h"
#include "Gui_HUD.h"
#include "Input_Keyboard.h"
#include "Input_Mouse.h"
#include "Internal_RenderQueue.h"
#include "Renderer_Adapter.h"
#include "Renderer_IRenderer.h"

#include <memory>

namespace TestSupport
{
    struct GuiWorld
    {
        GuiWorld(int width, int height) : window(width, height)
        {
            if (window.GetHandle() == nullptr)
                return;
            Renderer::DisplaySettings settings(width, height);
            settings.window = &window;
            renderer = Renderer::CreateRenderer(settings);
            Engine::SetFontCache(&fonts);
            queue = std::make_unique<Engine::RenderQueue>();
            queue->SetRenderer(renderer.Get());
            mouse = Input::CreateMouse();
            mouse->SetWindow(window.GetHandle());
            keyboard = Input::CreateKeyboard();
            hud = std::make_unique<GUI::HUD>();
        }

        // The root first (its controls hold fonts and textures), then what
        // it runs on.
        ~GuiWorld()
        {
            hud.reset();
            keyboard = nullptr;
            mouse = nullptr;
            queue.reset();
            Engine::SetFontCache(nullptr);
            fonts.clear();
            renderer = nullptr;
        }

        GuiWorld(const GuiWorld&) = delete;
        GuiWorld& operator=(const GuiWorld&) = delete;

        bool HasDisplay() const { return hud != nullptr; }

        Renderer::AdapterHolder adapter;
        Engine::RenderingWindow window;
        Core::SmartPtr<Renderer::IRenderer> renderer;
        Engine::FontCache fonts;
        std::unique_ptr<Engine::RenderQueue> queue;
        Core::SmartPtr<Input::Mouse> mouse;
        Core::SmartPtr<Input::Keyboard> keyboard;
        std::unique_ptr<GUI::HUD> hud;
    };
}
