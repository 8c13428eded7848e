// The saved record of a level.

#include "FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzSupport::LoadRecord("Marrowgate::Level", data, size);
    return 0;
}
