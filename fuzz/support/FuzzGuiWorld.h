#pragma once

// The GUI world of the fuzz targets: a root on a display of 320 by 240. The
// GUI record target reads its inputs into this root, and make_fuzz_seeds
// writes the GUI record seeds from it, so that a seed holds a root of the
// same display the target runs it in.

#include "GuiWorld.h"

namespace FuzzSupport
{
    struct GuiWorld : TestSupport::GuiWorld
    {
        static constexpr int Width = 320;
        static constexpr int Height = 240;

        GuiWorld() : TestSupport::GuiWorld(Width, Height) {}
    };
}
