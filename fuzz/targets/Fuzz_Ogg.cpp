// OGG sound data.

#include "FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzSupport::ReadSound("sound.ogg", data, size);
    return 0;
}
