/*
 * Moves bytes between an entry's socket and its buffers. Waiting frames leave through
 * FlushOutgoing, which writes until the socket refuses and then publishes what is left in the
 * entry's atomics. TCP input passes through the entry's stream reader and comes out as whole
 * frames; a datagram passes through the receive buffer and gives one frame at most. The buffers
 * have no lock of their own, so a caller holds the send mutex to flush and the receive mutex to
 * read.
 */
#include "Network_SocketIO.h"

#include "Core_Clock.h"
#include "PAL_Socket.h"

#include <algorithm>

namespace Network
{
    namespace
    {
        constexpr size_t StreamReadChunk = 64 * 1024;
        constexpr size_t LargestDatagram = 64 * 1024;

        bool WaitFor(int socket, uint32_t timeoutMs, bool write)
        {
            PAL::PollEntry entry;
            entry.socket = socket;
            entry.wantRead = !write;
            entry.wantWrite = write;
            // A timeout and a failed poll both end here as false.
            if (PAL::PollSockets(&entry, 1, static_cast<int>(timeoutMs)) <= 0)
                return false;
            // A failed socket counts as readable, so that the caller goes on to receive and learns
            // of the failure there.
            return write ? entry.writable : (entry.readable || entry.failed);
        }
    }

    bool WaitReadable(int socket, uint32_t timeoutMs)
    {
        return WaitFor(socket, timeoutMs, false);
    }

    bool WaitWritable(int socket, uint32_t timeoutMs)
    {
        return WaitFor(socket, timeoutMs, true);
    }

    bool FlushOutgoing(SocketEntry& entry)
    {
        bool open = true;
        // An empty queue counts as progress: an idle connection must not look like a stalled
        // reader.
        bool progress = entry.outgoing.IsEmpty();
        while (!entry.outgoing.IsEmpty())
        {
            PAL::SocketStatus status = PAL::SocketStatus::Failed;
            const size_t sent = PAL::SendSocket(entry.socket, entry.outgoing.GetData(), entry.outgoing.GetSize(), status);
            if (status != PAL::SocketStatus::Done)
            {
                // A full socket is no failure: the unsent rest stays queued for the next flush.
                open = status == PAL::SocketStatus::WouldBlock;
                break;
            }
            progress = progress || sent > 0;
            entry.outgoing.Consume(sent);
        }
        entry.pendingBytes = entry.outgoing.GetSize();
        entry.relayedPending = entry.outgoing.GetRelayedSize();
        if (progress)
            entry.lastWriteProgress = Core::GetTime();
        return open;
    }

    StreamStatus ReceiveIntoReader(SocketEntry& entry)
    {
        // Reads are no larger than the longest frame, so that a connection
        // allowed short frames only also holds little while they arrive.
        entry.reader.SetFrameLimit(entry.frameLimit.load());
        uint32_t available = 0;
        PAL::GetAvailableBytes(entry.socket, available);
        const size_t chunk = std::min<size_t>(StreamReadChunk, entry.reader.GetFrameLimit());
        // At least one byte is asked for even when none is reported, since only a receive reveals
        // that the peer closed. With a limit of 1000, 5000 available bytes give a read of 1000.
        const size_t wanted = std::clamp<size_t>(available, 1, chunk);
        uint8_t* space = entry.reader.PrepareSpace(wanted);
        entry.readerBytes = entry.reader.GetCapacity();
        PAL::SocketStatus status = PAL::SocketStatus::Failed;
        const size_t received = PAL::ReceiveSocket(entry.socket, space, wanted, status);
        if (status == PAL::SocketStatus::Closed)
            return StreamStatus::Closed;
        if (status != PAL::SocketStatus::Done)
            return StreamStatus::Open;  // nothing now; the bytes held stay
        entry.reader.Append(received);
        return StreamStatus::Open;
    }

    StreamStatus ReadStream(SocketEntry& entry, std::vector<Frame>& frames)
    {
        const StreamStatus status = ReceiveIntoReader(entry);
        // Runs after a close too, so frames completed before it are still handed out. An invalid
        // length outranks Closed.
        const bool whole = entry.reader.Commit(0, frames);
        entry.readerBytes = entry.reader.GetCapacity();
        return whole ? status : StreamStatus::Corrupt;
    }

    bool ReadDatagram(SocketEntry& entry, Frame& frame, SocketAddress& source, bool& nothingLeft)
    {
        nothingLeft = false;
        if (entry.receiveBuffer.size() < LargestDatagram)
            entry.receiveBuffer.resize(LargestDatagram);
        PAL::SocketStatus status = PAL::SocketStatus::Failed;
        PAL::SocketEndpoint from;
        const size_t received =
            PAL::ReceiveSocketFrom(entry.socket, entry.receiveBuffer.data(), entry.receiveBuffer.size(), from, status);
        if (status != PAL::SocketStatus::Done)
        {
            // Tells an empty socket from a rejected datagram, which also returns false but leaves
            // this false, so the caller may read on.
            nothingLeft = true;
            return false;
        }
        if (!TakeDatagramFrame(entry.receiveBuffer.data(), received, frame))
            return false;
        source = FromEndpoint(from);
        return true;
    }
}
