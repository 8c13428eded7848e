// The parser of the join request on arbitrary bytes: it must refuse what is
// short or malformed without reading past the payload.

#include "FuzzVerdict.h"
#include "Network_Messages.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Marrowgate::JoinRequestMessage request;
    return FuzzSupport::Verdict(Marrowgate::ReadJoinRequest(data, size, request));
}
