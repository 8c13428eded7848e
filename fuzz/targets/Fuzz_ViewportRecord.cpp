// The saved record of a viewport.

#include "FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzSupport::LoadRecord("Marrowgate::Viewport", data, size);
    return 0;
}
