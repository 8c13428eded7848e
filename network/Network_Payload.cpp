/*
 * Moves texts, addresses and raw bytes between flat payloads and memory. The reader checks the
 * remaining length before it advances, and one failure makes its later reads fail too; the writer
 * appends at the end of a growing buffer.
 */
#include "Network_Payload.h"

#include <cstring>

namespace Network
{
    bool PayloadReader::ReadText(Core::String& text)
    {
        if (failed || position == length)
            return Fail();
        const void* end = std::memchr(bytes + position, 0, length - position);
        if (end == nullptr)
            return Fail();
        // For the bytes 'a', 'b', 0 the length is 2 and the position moves by 3, past the
        // terminator.
        const size_t textLength = static_cast<const uint8_t*>(end) - (bytes + position);
        text.assign(reinterpret_cast<const char*>(bytes + position), textLength);
        position += textLength + 1;
        return true;
    }

    bool PayloadReader::ReadAddress(SocketAddress& address)
    {
        PAL::SocketEndpoint endpoint;
        if (!Read(endpoint))
            return false;
        address = FromEndpoint(endpoint);
        return true;
    }

    const uint8_t* PayloadReader::ReadBytes(size_t count)
    {
        // Written as a subtraction because position never passes length, while position + count
        // could wrap for a huge count.
        if (failed || length - position < count)
        {
            Fail();
            return nullptr;
        }
        const uint8_t* start = bytes + position;
        position += count;
        return start;
    }

    void PayloadWriter::WriteText(const Core::String& text)
    {
        WriteBytes(text.data(), text.size());
        bytes.push_back(0);
    }

    void PayloadWriter::WriteAddress(const SocketAddress& address)
    {
        PAL::SocketEndpoint endpoint = address.address;
        endpoint.family = 2;
        Write(endpoint);
    }

    void PayloadWriter::WriteBytes(const void* data, size_t size)
    {
        if (size == 0)
            return;
        // An offset is kept, not a pointer, because the resize may move the storage.
        const std::size_t at = bytes.size();
        bytes.resize(at + size);
        std::memcpy(bytes.data() + at, data, size);
    }
}
