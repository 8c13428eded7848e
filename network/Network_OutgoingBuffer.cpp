#include "Network_OutgoingBuffer.h"

#include "Network_Frame.h"

#include <algorithm>

namespace Network
{
    namespace
    {
        // Storage kept for reuse once the buffer is empty; a burst larger
        // than this is given back when it has been written.
        constexpr size_t KeptCapacity = 256 * 1024;
    }

    void OutgoingBuffer::AppendFrame(int32_t kind, const void* payload, uint32_t payloadLength)
    {
        const size_t at = bytes.size();
        bytes.resize(at + FrameHeaderSize + payloadLength);
        WriteFrameAt(bytes.data() + at, kind, payload, payloadLength);
    }

    void OutgoingBuffer::Consume(size_t count)
    {
        start += std::min(count, GetSize());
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
}
