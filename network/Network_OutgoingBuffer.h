#pragma once

// Whole frames waiting to be written to one TCP connection, oldest byte
// first. A send appends a whole frame or nothing, so the peer never sees
// half of one; the socket takes from the front as it has room.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace Network
{
    class OutgoingBuffer
    {
    public:
        // Appends the frame's header and payload.
        void AppendFrame(int32_t kind, const void* payload, uint32_t payloadLength);

        const uint8_t* GetData() const { return bytes.data() + start; }
        size_t GetSize() const { return bytes.size() - start; }
        bool IsEmpty() const { return GetSize() == 0; }
        // Drops count bytes from the front once they are written.
        void Consume(size_t count);

    private:
        std::vector<uint8_t> bytes;
        size_t start = 0;
    };
}
