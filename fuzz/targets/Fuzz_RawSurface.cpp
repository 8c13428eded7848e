// A raw surface file.

#include "FuzzSupport.h"
#include "FuzzVerdict.h"
#include "Renderer_Surface.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The path is made on the first call only; later inputs overwrite the same file.
    static const std::string path = FuzzSupport::TemporaryPath("surface.raw");
    if (!FuzzSupport::WriteFile(path, data, size))
        return 0;
    Core::SmartPtr<Renderer::Surface> surface = new Renderer::Surface();
    const bool loaded = surface->LoadRawFile(path.c_str());
    // Reading the last pixel touches the far corner of the loaded picture; a zero width or height
    // has none.
    if (loaded && surface->width > 0 && surface->height > 0)
        (void)*surface->GetPixel(surface->width - 1, surface->height - 1);
    return FuzzSupport::Verdict(loaded);
}
