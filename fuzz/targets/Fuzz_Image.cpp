// A picture file (PNG, BMP, JPG) decoded by the image layer.

#include "FuzzVerdict.h"
#include "Renderer_Image.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Renderer::ArgbImage image;
    const bool decoded = Renderer::DecodeImageMemory(data, size, image);
    if (decoded && image.width > 0 && image.height > 0)
        (void)*image.At(image.width - 1, image.height - 1);
    return FuzzSupport::Verdict(decoded);
}
