/*
 * Builds outgoing frames in one contiguous buffer and cuts incoming bytes back into frames.
 * Datagrams are checked and copied in one step, while a stream goes through PrepareSpace, a write
 * by the caller, and Commit, which cuts until no whole frame is left. The reader's unread bytes
 * are those from start to end in its buffer; cutting moves start, arriving data moves end.
 */
#include "Network_Frame.h"

#include <cstring>
#include <utility>

namespace Network
{
    bool IsValidFrameLength(int64_t totalLength)
    {
        // The lower bound keeps a header from announcing less than itself, so 7 fails and 8 is a
        // frame without payload. CutFrame relies on it: a length of 0 would never move start
        // forward.
        return totalLength >= FrameHeaderSize && totalLength <= MaxFrameSize;
    }

    bool ReadHeader(const uint8_t* data, size_t size, MessageHeader& header)
    {
        if (data == nullptr || size < FrameHeaderSize)
            return false;
        std::memcpy(&header.kind, data, 4);
        std::memcpy(&header.totalLength, data + 4, 4);
        return true;
    }

    void WriteFrameAt(uint8_t* to, int32_t kind, const void* payload, uint32_t payloadLength)
    {
        // The stored length counts the header too: a payload of 5 bytes is written as 13.
        const int32_t total = static_cast<int32_t>(payloadLength + FrameHeaderSize);
        std::memcpy(to, &kind, 4);
        std::memcpy(to + 4, &total, 4);
        if (payloadLength > 0 && payload != nullptr)
            std::memcpy(to + FrameHeaderSize, payload, payloadLength);
    }

    void BuildFrameInto(Frame& buffer, int32_t kind, const void* payload, uint32_t payloadLength)
    {
        // A shorter frame than the last one only lowers the size, so a reused buffer keeps its
        // storage.
        buffer.resize(payloadLength + FrameHeaderSize);
        WriteFrameAt(buffer.data(), kind, payload, payloadLength);
    }

    Frame BuildFrame(int32_t kind, const void* payload, uint32_t payloadLength)
    {
        Frame frame;
        BuildFrameInto(frame, kind, payload, payloadLength);
        return frame;
    }

    bool TakeDatagramFrame(const uint8_t* data, size_t size, Frame& frame)
    {
        MessageHeader header;
        if (!ReadHeader(data, size, header) || !IsValidFrameLength(header.totalLength) ||
            static_cast<size_t>(header.totalLength) > size)
            return false;
        frame.assign(data, data + header.totalLength);
        return true;
    }

    uint8_t* StreamReader::PrepareSpace(size_t size)
    {
        // Moves the unread bytes only when the tail is too short, so most calls copy nothing. The
        // pointer returned lasts until the buffer is next resized or reset.
        if (start > 0 && buffer.size() - end < size)
        {
            // Move the unfinished frame to the front before growing.
            std::memmove(buffer.data(), buffer.data() + start, end - start);
            end -= start;
            start = 0;
        }
        if (buffer.size() - end < size)
            buffer.resize(end + size);
        return buffer.data() + end;
    }

    StreamReader::Cut StreamReader::CutFrame(Frame& frame)
    {
        if (end - start < FrameHeaderSize)
            return Cut::Incomplete;
        MessageHeader header;
        ReadHeader(buffer.data() + start, end - start, header);
        if (!IsValidFrameLength(header.totalLength) || static_cast<uint32_t>(header.totalLength) > frameLimit)
            return Cut::Corrupt;
        const size_t total = static_cast<size_t>(header.totalLength);
        // Nothing has been consumed here, so the same header is read again once more bytes arrive.
        if (end - start < total)
            return Cut::Incomplete;
        frame.assign(buffer.begin() + static_cast<std::ptrdiff_t>(start),
                     buffer.begin() + static_cast<std::ptrdiff_t>(start + total));
        start += total;
        if (start == end)
        {
            start = end = 0;
            // Room made for one long frame is given back once it is out.
            if (buffer.size() > KeptReaderCapacity)
                Reset();
        }
        return Cut::Whole;
    }

    bool StreamReader::Commit(size_t count, std::vector<Frame>& frames)
    {
        Append(count);
        while (true)
        {
            Frame frame;
            // Frames cut before a corrupt header stay in the list although the result is false.
            const Cut cut = CutFrame(frame);
            if (cut != Cut::Whole)
                return cut == Cut::Incomplete;
            frames.push_back(std::move(frame));
        }
    }

    bool StreamReader::Feed(const uint8_t* data, size_t size, std::vector<Frame>& frames)
    {
        if (size == 0)
            return true;
        std::memcpy(PrepareSpace(size), data, size);
        return Commit(size, frames);
    }

    void StreamReader::Reset()
    {
        buffer.clear();
        buffer.shrink_to_fit();
        start = end = 0;
    }
}
