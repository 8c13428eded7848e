#pragma once

// What an event, a request or another connection's outgoing bytes know of a
// socket entry. The entry holds its ticket and so does everything that
// names the entry, so the ticket outlives the entry: an event delivered
// after its socket is gone holds nothing that dangles.

#include <atomic>
#include <cstddef>
#include <memory>

namespace Network
{
    struct EntryTicket
    {
        // Bytes of the entry's events waiting for delivery.
        std::atomic<size_t> queuedBytes{0};
        // Bytes relayed on behalf of the entry's peer that still wait in
        // the outgoing bytes of connections.
        std::atomic<size_t> relayedBytes{0};
    };

    using EntryHandle = std::shared_ptr<EntryTicket>;
}
