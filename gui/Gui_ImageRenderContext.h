#pragma once

// The screen quad of skin images: a text render context that, just before
// the GUI pass draws it, hands its filter mode to its image effect.

#include "Engine_TextRenderContext.h"

#include <cstdint>

namespace GUI
{
    class ImageRenderContext : public Engine::TextRenderContext
    {
    public:
        ImageRenderContext() = default;
        ~ImageRenderContext() override;

        // Filter mode 0, then the text render context's reset.
        void Reset() override;
        // The effect takes this context's filter mode.
        void Prepare() override;

        int32_t filterMode = 0;  // 0 nearest, 1 linear
    };
}
