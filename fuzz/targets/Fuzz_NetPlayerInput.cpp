// The parser of the messages that start with a player id (input, pings,
// full-state request) and the join answer on arbitrary bytes: it must refuse
// what is short or malformed without reading past the payload.

#include "FuzzVerdict.h"
#include "Network_Messages.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    uint32_t playerId = 0;
    const uint8_t* rest = nullptr;
    size_t restSize = 0;
    const bool fromPlayer = Marrowgate::ReadPlayerId(data, size, playerId, rest, restSize);
    if (fromPlayer && restSize > 0)
    {
        volatile uint8_t last = rest[restSize - 1];
        (void)last;
    }
    int32_t answer = 0;
    const bool joinAnswer = Marrowgate::ReadJoinAnswer(data, size, answer);
    return FuzzSupport::Verdict(fromPlayer || joinAnswer);
}
