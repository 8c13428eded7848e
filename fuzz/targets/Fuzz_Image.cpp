// A picture file (PNG, BMP, JPG) decoded by the image layer.

#include "Renderer_Image.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Renderer::ArgbImage image;
    if (Renderer::DecodeImageMemory(data, size, image) && image.width > 0 && image.height > 0)
        (void)*image.At(image.width - 1, image.height - 1);
    return 0;
}
