#pragma once

// One socket of a session, keyed by the caller's integer, or one connection
// that a listening socket accepted (it carries its listener's key).

#include "Network_Address.h"
#include "Network_EntryTicket.h"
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

    // Most bytes of the session's own that may wait to be written to one TCP
    // connection. Room for four of the longest frames: a peer that reads
    // falls this far behind only when it has stopped reading, and it is
    // dropped then.
    constexpr size_t MaxOutgoingBytes = 4 * static_cast<size_t>(MaxFrameSize);

    // Most bytes of one socket's events that may wait for delivery (each
    // event counts its frame and its record). Past it the socket is not
    // read until the owner has taken its events, so TCP slows the sender
    // rather than the owner's memory growing.
    constexpr size_t MaxQueuedBytes = 256 * 1024;

    // Most bytes relayed for one peer that may wait to be written to the
    // connections they go to. Past it the peer is not read until they are
    // written: a peer that sends faster than its receivers read is slowed
    // itself, and its relays never crowd out what the receivers are owed.
    constexpr size_t RelayAllowance = MaxFrameSize;

    // A connection that holds relays and whose socket took no byte for this
    // long has stopped reading; it is dropped, so that the peers whose
    // relays it holds go on.
    constexpr double StalledReaderMs = 3000.0;

    // How long a listener rests when the process or the system has no
    // descriptor left for the connection waiting on it: the worker sleeps
    // meanwhile instead of finding it ready again at once.
    constexpr double AcceptRestMs = 20.0;

    struct SocketEntry
    {
        // Names the entry in events and requests; outlives it.
        const EntryHandle ticket = std::make_shared<EntryTicket>();
        int socket = -1;
        int type = -1;
        // Datagrams are read into it under the receive mutex.
        Frame receiveBuffer;
        Frame sendBuffer;
        PAL::Mutex* receiveMutex = nullptr;
        PAL::Mutex* sendMutex = nullptr;
        int32_t key = -1;
        // Changed under the table lock; read by senders holding a use, and
        // by a reader again under the receive mutex.
        std::atomic<uint32_t> modeFlags{0};
        uint32_t optionBits = 0;
        SocketAddress localAddress;
        // A caller working on the entry outside the table lock holds a use;
        // the worker removes the entry only when no use is held. The stop
        // adds LetGoMark to it for an entry it lets go of: the release that
        // leaves the mark alone frees the entry. A release reads the mark
        // in the same step as it drops its use: once dropped, the entry may
        // be gone.
        std::atomic<int32_t> useCount{0};
        static constexpr int32_t LetGoMark = 1 << 30;
        bool accepted = false;
        // Both change under the table lock; a blocking connect holds
        // connecting for its whole wait, so that no other connect starts.
        std::atomic<bool> connecting{false};
        std::atomic<bool> connected{false};
        std::atomic<bool> closing{false};
        // Set under the table lock before connected is, and kept from then
        // on: whoever has seen connected may read it without the lock.
        SocketAddress peerAddress;
        // Reassembly of the TCP stream; it lives and dies with the entry, so
        // a reused descriptor starts clean. Read under the receive mutex, by
        // the worker while the socket is watched and by the synchronous
        // receive while it is not: a switch of mode between the two never
        // lets both drive it.
        StreamReader reader;
        // The reader's buffer size, for anyone asking what the entry holds.
        std::atomic<size_t> readerBytes{0};
        // Whole frames waiting for room in a TCP socket, under the send
        // mutex; pendingBytes and relayedPending follow their count (and
        // that of the relays among them) for the worker's pass, and
        // lastWriteProgress the last time the socket took a byte or had
        // nothing waiting (engine clock, ms).
        OutgoingBuffer outgoing;
        std::atomic<size_t> pendingBytes{0};
        std::atomic<size_t> relayedPending{0};
        std::atomic<double> lastWriteProgress{0.0};
        // What the connection may hold: its longest incoming frame, the
        // most bytes of the session's own waiting to be sent and the most
        // bytes of its events waiting for delivery. A stranger (a
        // connection its owner has not admitted) holds little until it is
        // admitted.
        std::atomic<uint32_t> frameLimit{MaxFrameSize};
        std::atomic<size_t> outgoingLimit{MaxOutgoingBytes};
        std::atomic<size_t> queueLimit{MaxQueuedBytes};
        std::atomic<bool> stranger{false};
        // A stranger has asked to be admitted, and its owner has neither
        // admitted nor ended it yet: its request waits. lastRequestAt is
        // when it last asked, or was accepted (engine clock, ms). Only the
        // worker touches them.
        bool asked = false;
        double lastRequestAt = 0.0;
        // Its owner has ended the connection: nothing more is read from it,
        // and it is closed at endAt (engine clock, ms; under the table lock).
        std::atomic<bool> ended{false};
        double endAt = 0.0;
        // Its owner ended it with a last frame (Marrow_Session::EndWithLastWord):
        // nothing is sent after that frame (set under the send mutex), what
        // arrives is drained unread, its writes are shut once the frame has
        // left (writesShut: only the worker touches it), and it is closed
        // when its peer closes its end or its time is up (endAt).
        std::atomic<bool> lastWord{false};
        bool writesShut = false;
        // Nothing more is read: the peer closed its end, or its stream went
        // wrong. The worker delivers the whole frames that came before and
        // then closes the entry. Only the worker touches it.
        bool readEnded = false;
        // A listener that found no descriptor left for a connection is not
        // watched until then (engine clock, ms). Only the worker touches it.
        double acceptResumeAt = 0.0;

        bool IsTcp() const { return type == TcpSocket; }
        bool IsWatched() const { return (modeFlags.load() & ModeWatched) != 0; }
        // Room for more events, and the peer's relays within their allowance.
        bool MayDeliverMore() const
        {
            return ticket->queuedBytes.load() < queueLimit.load() && ticket->relayedBytes.load() < RelayAllowance;
        }
    };
}
