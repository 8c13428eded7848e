#pragma once

// The transfers a session makes on its sockets, shared by the worker and
// the caller's thread.

#include "Network_Frame.h"
#include "Network_SocketEntry.h"

#include <cstdint>
#include <vector>

namespace Network
{
    enum class StreamStatus
    {
        Open,
        Closed,   // the peer closed, aborted or reset the connection
        Corrupt,  // a frame header announced an invalid length
    };

    // Sends every byte, waiting at most timeoutMs in all for room. False
    // when the connection failed or stayed full; sent tells how far it got.
    bool SendAll(int socket, const uint8_t* data, size_t size, uint32_t timeoutMs, size_t& sent);

    // Waits at most timeoutMs for the socket to become readable (or writable).
    bool WaitReadable(int socket, uint32_t timeoutMs);
    bool WaitWritable(int socket, uint32_t timeoutMs);

    // One receive into the entry's stream reader; whole frames are appended.
    StreamStatus ReadStream(SocketEntry& entry, std::vector<Frame>& frames);

    // One datagram into the entry's receive buffer; true and the frame when
    // it held a valid frame. Empty, short and lying datagrams give false.
    bool ReadDatagram(SocketEntry& entry, Frame& frame, SocketAddress& source, bool& nothingLeft);
}
