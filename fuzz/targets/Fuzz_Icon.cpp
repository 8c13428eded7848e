// An ".ico" icon file.

#include "FuzzVerdict.h"
#include "PAL_IconFile.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    PAL::IconImage image;
    const bool decoded = PAL::DecodeIconFile(data, size, image);
    // An accepted icon must hold exactly four bytes for each pixel, 1024 for one of 16 by 16; any
    // other count aborts the run.
    if (decoded && image.pixels.size() != static_cast<size_t>(image.width) * static_cast<size_t>(image.height) * 4)
        std::abort();
    return FuzzSupport::Verdict(decoded);
}
