#pragma once

// What a GUI root needs to run, around one root: a window of 320 by 240 and
// its renderer (the controls' pictures are textures), a font cache, a render
// queue, the mouse and the keyboard. The GUI record target reads its inputs
// into this root, and make_fuzz_seeds writes the GUI record seeds from it,
// so that a seed holds a root of the same display the target runs it in.
// Without a display the window is not made and there is no root.

#include "Engine_BitmapFont.h"
#include "Engine_RenderingWindow.h"
#include "Gui_HUD.h"
#include "Input_Keyboard.h"
#include "Input_Mouse.h"
#include "Internal_RenderQueue.h"
#include "Renderer_Adapter.h"
#include "Renderer_IRenderer.h"

#include <memory>

namespace FuzzSupport
{
    struct GuiWorld
    {
        static constexpr int Width = 320;
        static constexpr int Height = 240;

        GuiWorld() : window(Width, Height)
        {
            if (window.GetHandle() == nullptr)
                return;
            Renderer::DisplaySettings settings(Width, Height);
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

        // The root first, then what it runs on.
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
