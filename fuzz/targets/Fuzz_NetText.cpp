// The parser of the text and level-name messages on arbitrary bytes: it must
// refuse what is short or malformed without reading past the payload.

#include "Network_Messages.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Marrowgate::TextMessage text;
    Marrowgate::ReadText(data, size, text);
    Core::String level;
    Marrowgate::ReadTextPayload(data, size, level);
    return 0;
}
