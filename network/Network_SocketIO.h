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

    // Writes as much of the entry's waiting bytes as the socket takes now,
    // without waiting; with the entry's send mutex held. False when the
    // connection failed.
    bool FlushOutgoing(SocketEntry& entry);

    // Waits at most timeoutMs for the socket to become readable (or writable).
    bool WaitReadable(int socket, uint32_t timeoutMs);
    bool WaitWritable(int socket, uint32_t timeoutMs);

    // One receive into the entry's stream reader, within the entry's frame
    // limit; the frames stay in the reader. Never Corrupt.
    StreamStatus ReceiveIntoReader(SocketEntry& entry);
    // The same, then every whole frame out of the reader into frames.
    StreamStatus ReadStream(SocketEntry& entry, std::vector<Frame>& frames);

    // One datagram into the entry's receive buffer; true and the frame when
    // it held a valid frame. Empty, short and lying datagrams give false.
    bool ReadDatagram(SocketEntry& entry, Frame& frame, SocketAddress& source, bool& nothingLeft);
}
