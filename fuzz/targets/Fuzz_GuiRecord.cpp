// The GUI record of a saved game: any bytes either load into a root that
// then runs, saves and clears without harm, or fail and leave it empty.
// The root needs a window and a renderer (its pictures are textures): on a
// machine without a display no input is run.

#include "Core_File.h"
#include "FuzzGuiWorld.h"
#include "FuzzVerdict.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace
{
    // Made once, on the first input, and kept for the whole run; null
    // without a display.
    FuzzSupport::GuiWorld* World()
    {
        static FuzzSupport::GuiWorld* world = FuzzSupport::HasDisplay() ? new FuzzSupport::GuiWorld() : nullptr;
        return world;
    }
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzSupport::GuiWorld* world = World();
    if (world == nullptr || !world->hud)
        return FuzzSupport::NoDisplay();
    GUI::HUD& hud = *world->hud;
    hud.Clear();
    Core::MemoryFile file(data, size);
    if (!hud.Load(file))
    {
        if (!hud.GetControls().Empty() || !hud.GetAttachedControls().empty() || hud.GetFocusedControl() != nullptr)
            std::abort();
        return FuzzSupport::Verdict(false);
    }
    for (int frame = 0; frame < 3; ++frame)
        hud.Update(1.0f / 60.0f);
    Core::MemoryFile saved;
    hud.Save(saved);
    world->queue->ClearScreenObjects();
    hud.Clear();
    return FuzzSupport::Verdict(true);
}
