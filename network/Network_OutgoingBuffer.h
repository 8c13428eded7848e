#pragma once

// Whole frames waiting to be written to one TCP connection, oldest byte
// first. A send appends a whole frame or nothing, so the peer never sees
// half of one; the socket takes from the front as it has room. A frame
// relayed for another peer is charged to that peer's ticket until the
// socket has taken all of it.

#include "Network_EntryTicket.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <vector>

namespace Network
{
    class OutgoingBuffer
    {
    public:
        OutgoingBuffer() = default;
        ~OutgoingBuffer();
        OutgoingBuffer(const OutgoingBuffer&) = delete;
        OutgoingBuffer& operator=(const OutgoingBuffer&) = delete;

        // Appends the frame's header and payload, charged to payer when one
        // is given.
        void AppendFrame(int32_t kind, const void* payload, uint32_t payloadLength, const EntryHandle& payer = {});

        const uint8_t* GetData() const { return bytes.data() + start; }
        size_t GetSize() const { return bytes.size() - start; }
        bool IsEmpty() const { return GetSize() == 0; }
        // The waiting bytes that are relays charged to a payer.
        size_t GetRelayedSize() const { return relayedSize; }
        // Drops count bytes from the front once they are written.
        void Consume(size_t count);
        // Drops the frames the socket has not begun to take: what is left
        // is the rest of the frame under way, if one is, so that the next
        // frame appended is the next the peer reads whole.
        void DropUnstartedFrames();

    private:
        struct RelayCharge
        {
            uint64_t end = 0;  // where the frame ends, counted from the first byte ever appended
            uint32_t size = 0;
            EntryHandle payer;
        };

        void ReleaseWrittenCharges();

        std::vector<uint8_t> bytes;
        size_t start = 0;
        uint64_t written = 0;  // bytes consumed since the buffer was made
        std::deque<RelayCharge> charges;
        size_t relayedSize = 0;
        // Where each frame the socket has not begun starts, counted as end is.
        std::deque<uint64_t> unstartedFrames;
    };
}
