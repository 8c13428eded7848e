#include "Gui_ImageRenderContext.h"

#include "Gui_ImageEffect.h"

namespace GUI
{
    ImageRenderContext::~ImageRenderContext() = default;

    void ImageRenderContext::Reset()
    {
        filterMode = 0;
        TextRenderContext::Reset();
    }

    void ImageRenderContext::Prepare()
    {
        if (auto* imageEffect = dynamic_cast<ImageEffect*>(effect.Get()))
        {
            imageEffect->mode = filterMode;
            imageEffect->ApplyMode();
        }
    }
}
