#pragma once

// Frames: every message is an int32 kind, an int32 total length that counts
// the 8 header bytes, and the payload, little-endian. Over TCP a stream
// reader cuts frames out of the bytes as they arrive; over UDP one datagram
// holds one frame.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace Network
{
    using Frame = std::vector<uint8_t>;

    constexpr uint32_t FrameHeaderSize = 8;
    // Longest frame a peer may send; anything longer is refused.
    constexpr uint32_t MaxFrameSize = 1u << 20;
    // Longest datagram IPv4 carries (65,535 bytes less the IP and UDP
    // headers): a frame sent by UDP is no longer.
    constexpr uint32_t MaxDatagramSize = 65507;

    struct MessageHeader
    {
        int32_t kind = 0;
        int32_t totalLength = 0;
    };

    // True when a total length is one a frame may have.
    bool IsValidFrameLength(int64_t totalLength);

    // Reads the header at data; false when fewer than 8 bytes are given.
    bool ReadHeader(const uint8_t* data, size_t size, MessageHeader& header);

    // Writes the header and the payload at to; to has room for both.
    void WriteFrameAt(uint8_t* to, int32_t kind, const void* payload, uint32_t payloadLength);
    // A new frame of the kind with a copy of the payload.
    Frame BuildFrame(int32_t kind, const void* payload, uint32_t payloadLength);
    // The same, into a buffer that is grown to fit and reused.
    void BuildFrameInto(Frame& buffer, int32_t kind, const void* payload, uint32_t payloadLength);

    // The frame one datagram holds: the datagram must hold the whole frame
    // its header announces, and that length must be valid. Bytes past the
    // frame are ignored. False, and frame untouched, otherwise.
    bool TakeDatagramFrame(const uint8_t* data, size_t size, Frame& frame);

    // What a stream reader keeps of its buffer once it holds nothing.
    constexpr size_t KeptReaderCapacity = 128 * 1024;

    // The reassembly state of one TCP connection.
    class StreamReader
    {
    public:
        enum class Cut
        {
            Whole,       // the next frame was taken
            Incomplete,  // no whole frame is held
            Corrupt,     // a header announces an invalid length, or one above the frame limit
        };

        // Room for at least size more bytes; Append or Commit says how many
        // arrived.
        uint8_t* PrepareSpace(size_t size);
        // Takes count bytes written into the prepared space.
        void Append(size_t count) { end += count; }
        // Takes the oldest whole frame out of the bytes held. After Corrupt
        // the stream cannot be trusted past that header.
        Cut CutFrame(Frame& frame);
        // Append, then every whole frame into frames; false when corrupt.
        bool Commit(size_t count, std::vector<Frame>& frames);
        // PrepareSpace, copy and Commit in one.
        bool Feed(const uint8_t* data, size_t size, std::vector<Frame>& frames);

        void Reset();
        size_t GetBufferedSize() const { return end - start; }
        size_t GetCapacity() const { return buffer.capacity(); }
        // The longest frame accepted (at most MaxFrameSize).
        void SetFrameLimit(uint32_t limit) { frameLimit = limit < MaxFrameSize ? limit : MaxFrameSize; }
        uint32_t GetFrameLimit() const { return frameLimit; }

    private:
        std::vector<uint8_t> buffer;
        uint32_t frameLimit = MaxFrameSize;
        size_t start = 0;  // the frame being assembled
        size_t end = 0;    // end of the data received
    };
}
