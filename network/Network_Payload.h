#pragma once

// Bounded reading and plain writing of flat message payloads: packed
// little-endian integers, zero-terminated texts, 16-byte addresses. Every
// read is checked against the payload's length; a reader that ran short
// stays failed.

#include "Core_String.h"
#include "Network_Address.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>
#include <vector>

namespace Network
{
    class PayloadReader
    {
    public:
        PayloadReader(const void* data, size_t size) : bytes(static_cast<const uint8_t*>(data)), length(data ? size : 0) {}

        template <class T>
        bool Read(T& value)
        {
            static_assert(std::is_trivially_copyable_v<T>);
            if (failed || length - position < sizeof(T))
                return Fail();
            std::memcpy(&value, bytes + position, sizeof(T));
            position += sizeof(T);
            return true;
        }

        // A zero-terminated text that ends inside the payload.
        bool ReadText(Core::String& text);
        // A 16-byte address; its dotted text is rebuilt.
        bool ReadAddress(SocketAddress& address);
        // count bytes in place: a pointer into the payload, or null.
        const uint8_t* ReadBytes(size_t count);

        size_t GetRemaining() const { return failed ? 0 : length - position; }
        const uint8_t* GetCursor() const { return bytes + position; }
        bool HasFailed() const { return failed; }

    private:
        bool Fail()
        {
            failed = true;
            return false;
        }

        const uint8_t* bytes;
        size_t length;
        size_t position = 0;
        bool failed = false;
    };

    class PayloadWriter
    {
    public:
        template <class T>
        void Write(const T& value)
        {
            static_assert(std::is_trivially_copyable_v<T>);
            WriteBytes(&value, sizeof(T));
        }
        void WriteText(const Core::String& text);
        void WriteAddress(const SocketAddress& address);
        void WriteBytes(const void* data, size_t size);

        const uint8_t* GetData() const { return bytes.data(); }
        uint32_t GetSize() const { return static_cast<uint32_t>(bytes.size()); }
        std::vector<uint8_t>& GetBytes() { return bytes; }
        void Clear() { bytes.clear(); }

    private:
        std::vector<uint8_t> bytes;
    };
}
