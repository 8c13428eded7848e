#pragma once

// What the GUI benchmarks run in: a window with its renderer, the font cache,
// the render queue the controls draw into, the mouse and the keyboard, and
// the GUI root. Needs a display (DISPLAY, for example a virtual one).

#include "Core_SmartPtr.h"
#include "Engine_BitmapFont.h"
#include "Engine_RenderingWindow.h"
#include "Gui_HUD.h"
#include "Input_Keyboard.h"
#include "Input_Mouse.h"
#include "Internal_RenderQueue.h"
#include "Renderer_Adapter.h"
#include "Renderer_IRenderer.h"

#include <memory>

namespace Bench
{
    class GuiScene
    {
    public:
        static constexpr int Width = 1024;
        static constexpr int Height = 768;

        GuiScene() : window(Width, Height)
        {
            if (!window.GetHandle())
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

        ~GuiScene()
        {
            // The root's controls hold fonts and textures: they go first.
            hud.reset();
            keyboard = nullptr;
            mouse = nullptr;
            queue.reset();
            Engine::SetFontCache(nullptr);
            fonts.clear();
            renderer = nullptr;
            window.Destory();
        }

        GuiScene(const GuiScene&) = delete;
        GuiScene& operator=(const GuiScene&) = delete;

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
