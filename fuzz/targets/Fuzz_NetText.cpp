// The parser of the text and level-name messages on arbitrary bytes: it must
// refuse what is short or malformed without reading past the payload.

#include "FuzzVerdict.h"
#include "Network_Messages.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Marrowgate::TextMessage text;
    const bool message = Marrowgate::ReadText(data, size, text);
    Core::String level;
    Marrowgate::LevelNameMessage levelMessage;
    const bool levelName =
        Marrowgate::ReadTextPayload(data, size, level) || Marrowgate::ReadLevelName(data, size, levelMessage);
    return FuzzSupport::Verdict(message || levelName);
}
