#pragma once

// A message longer than one frame, cut into parts that travel in order on
// one connection and put together again by its reader. Each part is the
// message's kind, its whole length, the offset of the part's bytes in it,
// then those bytes: the first part has offset 0, and each next one starts
// where the last ended.

#include "Network_Payload.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace Marrowgate
{
    struct MessagePartHead
    {
        int32_t kind = 0;
        uint32_t total = 0;
        uint32_t offset = 0;
    };
    constexpr size_t MessagePartHeadSize = 12;

    // The part of the message that starts at offset and holds count bytes.
    void WriteMessagePart(Network::PayloadWriter& writer, int32_t kind, const std::vector<uint8_t>& message,
                          size_t offset, size_t count);

    // The reader's side: parts of the kinds it takes, of messages no longer
    // than its bound, in order. A part that does not follow the last one
    // loses the message it belonged to; a part of offset 0 starts anew.
    class MessageAssembly
    {
    public:
        MessageAssembly(std::vector<int32_t> acceptedKinds, size_t maxBytes);

        enum class Step
        {
            Waiting,  // the part was taken; more are to come
            Whole,    // the message is whole: TakeMessage
            Dropped,  // the part was refused, and the message it belonged to is lost
        };
        Step Take(const void* payload, size_t size);
        // The whole message and its kind; the assembly is empty after it.
        std::vector<uint8_t> TakeMessage(int32_t& kind);
        void Clear();
        // Bytes held of the message under way.
        size_t GetHeldBytes() const { return bytes.size(); }

    private:
        bool Accepts(const MessagePartHead& head, size_t count) const;
        Step Drop();

        std::vector<int32_t> kinds;
        size_t bound = 0;
        bool underWay = false;
        MessagePartHead current;
        std::vector<uint8_t> bytes;
    };
}
