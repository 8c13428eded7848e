// The GUI record of a saved game: any bytes either load into a root that
// then runs, saves and clears without harm, or fail and leave it empty.
// The root needs a window and a renderer (its pictures are textures): on a
// machine without a display every input is skipped.

#include "Core_File.h"
#include "Engine_BitmapFont.h"
#include "Engine_RenderingWindow.h"
#include "FuzzVerdict.h"
#include "Gui_HUD.h"
#include "Input_Keyboard.h"
#include "Input_Mouse.h"
#include "Internal_RenderQueue.h"
#include "Renderer_Adapter.h"
#include "Renderer_IRenderer.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>

namespace
{
    // Made once, on the first input, and kept for the whole run.
    struct GuiWorld
    {
        GuiWorld() : window(320, 240)
        {
            if (window.GetHandle() == nullptr)
                return;
            Renderer::DisplaySettings settings(320, 240);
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

        Renderer::AdapterHolder adapter;
        Engine::RenderingWindow window;
        Core::SmartPtr<Renderer::IRenderer> renderer;
        Engine::FontCache fonts;
        std::unique_ptr<Engine::RenderQueue> queue;
        Core::SmartPtr<Input::Mouse> mouse;
        Core::SmartPtr<Input::Keyboard> keyboard;
        std::unique_ptr<GUI::HUD> hud;
    };

    GuiWorld& World()
    {
        static GuiWorld* world = new GuiWorld();
        return *world;
    }
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    GuiWorld& world = World();
    if (!world.hud)
        return 0;
    GUI::HUD& hud = *world.hud;
    hud.Clear();
    Core::MemoryFile file(data, size);
    if (!hud.Load(file))
    {
        if (!hud.GetControls().empty() || !hud.GetAttachedControls().empty() || hud.GetFocusedControl() != nullptr)
            std::abort();
        return FuzzSupport::Verdict(false);
    }
    for (int frame = 0; frame < 3; ++frame)
        hud.Update(1.0f / 60.0f);
    Core::MemoryFile saved;
    hud.Save(saved);
    world.queue->ClearScreenObjects();
    hud.Clear();
    return FuzzSupport::Verdict(true);
}
