#pragma once

// What a GUI root needs to run, around one root: a window of the given size
// and its renderer (the controls' pictures are textures), and the root with
// its font cache, render queue, mouse and keyboard. Without a display the
// window ends the program (PAL::ExitWithoutDisplay): ask first where that
// matters. A window that cannot be made leaves the world without a root.

#include "Engine_RenderingWindow.h"
#include "GuiRoot.h"
#include "Renderer_Adapter.h"
#include "Renderer_IRenderer.h"

namespace TestSupport
{
    struct GuiWorld : GuiRoot
    {
        GuiWorld(int width, int height) : window(width, height)
        {
            if (window.GetHandle() == nullptr)
                return;
            Renderer::DisplaySettings settings(width, height);
            settings.window = &window;
            renderer = Renderer::CreateRenderer(settings);
            StartGui(renderer.Get(), window.GetHandle());
        }

        ~GuiWorld()
        {
            StopGui();
            renderer = nullptr;
        }

        GuiWorld(const GuiWorld&) = delete;
        GuiWorld& operator=(const GuiWorld&) = delete;

        bool HasDisplay() const { return hud != nullptr; }

        Renderer::AdapterHolder adapter;
        Engine::RenderingWindow window;
        Core::SmartPtr<Renderer::IRenderer> renderer;
    };
}
