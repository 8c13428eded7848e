// The saved record of a viewport.

#include "FuzzSupport.h"
#include "FuzzVerdict.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    return FuzzSupport::Verdict(FuzzSupport::LoadRecord("Marrowgate::Viewport", data, size));
}
