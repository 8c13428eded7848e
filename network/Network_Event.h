#pragma once

// The record of every session event and every request waiting for the
// session's worker.

#include "Network_Address.h"
#include "Network_EntryTicket.h"
#include "Network_Frame.h"

#include <atomic>
#include <cstdint>
#include <memory>

namespace Network
{
    class Marrow_Session;
    struct NetworkEvent;

    // Receives each event. For DataReceived, true lets the session free the
    // frame; false means the callback has taken it (moved it out).
    using SessionCallback = bool (*)(NetworkEvent& event);

    enum EventKind : int32_t
    {
        SessionStarted = 0,
        ConnectionAccepted = 1,
        Connected = 2,
        DataReceived = 3,
        SendCompleted = 4,
        SocketCreated = 5,
        SocketClosed = 6,
        ConnectionClosed = 7,
        SessionStopped = 8,
        ConnectRequest = 9,
        SendRequest = 10,
        CloseRequest = 11,
    };

    struct NetworkEvent
    {
        SessionCallback callback = nullptr;
        // Set by the worker when a close request is done; shared, so that a
        // caller who stopped waiting leaves nothing dangling.
        std::shared_ptr<std::atomic<bool>> completion;
        Frame frame;  // the whole frame, header included, for data and send requests
        int32_t kind = SessionStarted;
        Marrow_Session* session = nullptr;
        int32_t key = -1;
        // The ticket of the socket entry concerned; for kinds 1 and 2 null
        // means failure.
        EntryHandle entry;
        SocketAddress address;
        // Send completed: 1 when the send failed. Close request: 1 for an
        // accepted connection rather than a keyed socket.
        uint8_t flag = 0;

        // The frame's kind word, or -1 without a frame.
        int32_t GetMessageKind() const;
        const uint8_t* GetPayload() const;
        uint32_t GetPayloadLength() const;
    };
}
