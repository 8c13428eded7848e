// The parser of the create-group and destroy-group messages on arbitrary
// bytes: it must refuse what is short or malformed without reading past the
// payload.

#include "FuzzVerdict.h"
#include "Network_Messages.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Marrowgate::GroupMessage group;
    const bool created = Marrowgate::ReadCreateGroup(data, size, group);
    uint32_t owner = 0;
    uint32_t id = 0;
    const bool destroyed = Marrowgate::ReadIdPair(data, size, owner, id);
    return FuzzSupport::Verdict(created || destroyed);
}
