#include "Network_OutgoingBuffer.h"

#include "Network_Frame.h"

#include <algorithm>
#include <limits>

namespace Network
{
    namespace
    {
        // Storage kept for reuse once the buffer is empty; a burst larger
        // than this is given back when it has been written.
        constexpr size_t KeptCapacity = 256 * 1024;
    }

    OutgoingBuffer::~OutgoingBuffer()
    {
        // Whatever was never written stops counting against its payers.
        written = std::numeric_limits<uint64_t>::max();
        ReleaseWrittenCharges();
    }

    void OutgoingBuffer::AppendFrame(int32_t kind, const void* payload, uint32_t payloadLength, const EntryHandle& payer)
    {
        const size_t at = bytes.size();
        unstartedFrames.push_back(written + GetSize());
        const uint32_t frameSize = payloadLength + FrameHeaderSize;
        bytes.resize(at + frameSize);
        WriteFrameAt(bytes.data() + at, kind, payload, payloadLength);
        if (payer == nullptr)
            return;
        payer->relayedBytes.fetch_add(frameSize);
        relayedSize += frameSize;
        charges.push_back({written + GetSize(), frameSize, payer});
    }

    void OutgoingBuffer::ReleaseWrittenCharges()
    {
        while (!charges.empty() && charges.front().end <= written)
        {
            charges.front().payer->relayedBytes.fetch_sub(charges.front().size);
            relayedSize -= charges.front().size;
            charges.pop_front();
        }
    }

    void OutgoingBuffer::Consume(size_t count)
    {
        count = std::min(count, GetSize());
        start += count;
        written += count;
        ReleaseWrittenCharges();
        while (!unstartedFrames.empty() && unstartedFrames.front() < written)
            unstartedFrames.pop_front();
        if (start == bytes.size())
        {
            bytes.clear();
            start = 0;
            if (bytes.capacity() > KeptCapacity)
                bytes.shrink_to_fit();
            return;
        }
        // Written bytes are moved out once they are most of the buffer, so
        // that a connection that keeps a little waiting does not grow.
        if (start >= KeptCapacity && start * 2 >= bytes.size())
        {
            bytes.erase(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(start));
            start = 0;
        }
    }

    void OutgoingBuffer::DropUnstartedFrames()
    {
        if (unstartedFrames.empty())
            return;
        const uint64_t cut = unstartedFrames.front();
        unstartedFrames.clear();
        while (!charges.empty() && charges.back().end > cut)
        {
            charges.back().payer->relayedBytes.fetch_sub(charges.back().size);
            relayedSize -= charges.back().size;
            charges.pop_back();
        }
        bytes.resize(start + static_cast<size_t>(cut - written));
    }
}
