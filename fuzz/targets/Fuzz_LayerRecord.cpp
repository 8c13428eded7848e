// The saved record of a layer.

#include "FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzSupport::LoadRecord("Marrowgate::Layer", data, size);
    return 0;
}
