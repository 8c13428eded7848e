// The saved record of a level.

#include "FuzzSupport.h"
#include "FuzzVerdict.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    return FuzzSupport::Verdict(FuzzSupport::LoadRecord("Marrowgate::Level", data, size));
}
