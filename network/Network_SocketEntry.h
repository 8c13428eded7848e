#pragma once

// One socket of a session, keyed by the caller's integer, or one connection
// that a listening socket accepted (it carries its listener's key).

#include "Network_Address.h"
#include "Network_Frame.h"
#include "Network_OutgoingBuffer.h"

#include <atomic>
#include <cstdint>

namespace PAL
{
    struct Mutex;
}

namespace Network
{
    // Mode flags.
    constexpr uint32_t ModeWatched = 1;  // the worker reads the socket
    constexpr uint32_t ModeQueued = 2;   // sends are queued for the worker

    // Option bits, applied in this order at creation.
    constexpr uint32_t OptionBroadcast = 1;
    constexpr uint32_t OptionDebug = 2;
    constexpr uint32_t OptionDontRoute = 4;
    constexpr uint32_t OptionKeepAlive = 8;
    constexpr uint32_t OptionReuseAddress = 16;
    constexpr uint32_t OptionNoDelay = 32;
    constexpr uint32_t OptionNonBlocking = 64;
    constexpr uint32_t OptionNoLinger = 128;

    constexpr int TcpSocket = 1;
    constexpr int UdpSocket = 2;

    // Most bytes that may wait to be written to one TCP connection. Room for
    // four of the longest frames: a peer that reads falls this far behind
    // only when it has stopped reading, and it is dropped then.
    constexpr size_t MaxOutgoingBytes = 4 * static_cast<size_t>(MaxFrameSize);

    struct SocketEntry
    {
        int socket = -1;
        int type = -1;
        Frame receiveBuffer;
        Frame sendBuffer;
        PAL::Mutex* receiveMutex = nullptr;
        PAL::Mutex* sendMutex = nullptr;
        int32_t key = -1;
        uint32_t modeFlags = 0;
        uint32_t optionBits = 0;
        SocketAddress localAddress;
        // A caller working on the entry outside the table lock holds a use;
        // the worker removes the entry only when no use is held.
        std::atomic<int32_t> useCount{0};
        bool accepted = false;
        std::atomic<bool> connecting{false};
        std::atomic<bool> connected{false};
        std::atomic<bool> closing{false};
        SocketAddress peerAddress;
        // Reassembly of the TCP stream; it lives and dies with the entry, so
        // a reused descriptor starts clean. Only the worker (or, for an
        // unwatched socket, the synchronous receive) touches it.
        StreamReader reader;
        // The reader's buffer size, for anyone asking what the entry holds.
        std::atomic<size_t> readerBytes{0};
        // Whole frames waiting for room in a TCP socket, under the send
        // mutex; pendingBytes follows their count for the worker's pass.
        OutgoingBuffer outgoing;
        std::atomic<size_t> pendingBytes{0};
        // What the connection may hold: its longest incoming frame and the
        // most bytes waiting to be sent. A stranger (a connection its owner
        // has not admitted) holds little until it is admitted.
        std::atomic<uint32_t> frameLimit{MaxFrameSize};
        std::atomic<size_t> outgoingLimit{MaxOutgoingBytes};
        std::atomic<bool> stranger{false};

        bool IsTcp() const { return type == TcpSocket; }
        bool IsWatched() const { return (modeFlags & ModeWatched) != 0; }
    };

    // Holds a use of an entry for one scope.
    class EntryUse
    {
    public:
        explicit EntryUse(SocketEntry* used) : entry(used)
        {
            if (entry != nullptr)
                entry->useCount.fetch_add(1);
        }
        ~EntryUse()
        {
            if (entry != nullptr)
                entry->useCount.fetch_sub(1);
        }
        EntryUse(const EntryUse&) = delete;
        EntryUse& operator=(const EntryUse&) = delete;

        SocketEntry* Get() const { return entry; }

    private:
        SocketEntry* entry;
    };
}
