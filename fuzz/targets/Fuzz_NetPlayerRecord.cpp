// The parser of the player record on arbitrary bytes: it must refuse what is
// short or malformed without reading past the payload.

#include "FuzzVerdict.h"
#include "Network_Messages.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Marrowgate::MarrowPlayer player;
    return FuzzSupport::Verdict(Marrowgate::ReadPlayerRecord(data, size, player));
}
