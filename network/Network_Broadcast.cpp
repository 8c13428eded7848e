/*
 * Sends one advert repeatedly from its own thread and opens the socket that hears adverts from
 * others. StartBroadcast opens the sending socket, builds the frame and the target, starts the
 * thread and publishes the record. From then on the thread and SetBroadcastData share the message
 * under the record's mutex.
 */
#include "Network_Session.h"
#include "PAL_Socket.h"

#include <cstring>

// The session's one broadcast: a thread that sends the advert on socket key
// 0 to the broadcast address at an interval, and the listener (key 1) that
// receives adverts from others.

namespace Network
{
    uint32_t Marrow_Session::BroadcastAddressOf(uint32_t hostAddressValue, int mode)
    {
        // The address is in network order: its first byte in memory is a.
        uint8_t bytes[4];
        std::memcpy(bytes, &hostAddressValue, 4);
        const int keep = mode >= 1 && mode <= 3 ? 4 - mode : 0;
        for (int i = keep; i < 4; ++i)
            bytes[i] = 255;
        uint32_t result = 0;
        std::memcpy(&result, bytes, 4);
        return result;
    }

    // The broadcast holds a use of key 0 for as long as it runs, from the
    // socket's creation on; it is published under the table lock, which
    // the stop takes to end it.
    bool Marrow_Session::StartBroadcast(uint16_t port, int mode, uint32_t intervalMs, int32_t kind,
                                        const void* payload, uint32_t payloadLength, int threadPriority)
    {
        // The lock is the last operand, so a refused argument returns without holding it.
        if (port == 0 || payloadLength > MaxFrameSize - FrameHeaderSize || !LockTable(false))
            return false;
        const bool broadcasting = broadcast != nullptr;
        UnlockTable();
        if (broadcasting)
            return false;
        SocketEntry* entry =
            OpenKeyedSocket(0, UdpSocket, SocketAddress(), 0, OptionBroadcast | OptionReuseAddress | OptionNonBlocking);
        if (entry == nullptr)
            return false;
        auto data = std::make_unique<Marrow_Broadcast_Data>();
        data->entry = entry;
        data->message = BuildFrame(kind, payload, payloadLength);
        data->interval = intervalMs;
        data->target.address.address = BroadcastAddressOf(hostAddress.GetIPv4(), mode);
        data->target.address.port = PAL::HostToNetwork16(port);
        data->target.UpdateText();
        data->mutex = threads.CreateMutex(0);
        bool published = false;
        if (data->mutex != nullptr && LockTable(true))
        {
            // Asked again because the table was unlocked while the socket and the record were
            // made, and another caller may have published a broadcast meanwhile.
            if (broadcast == nullptr)
            {
                entry->peerAddress = data->target;
                // The thread gets the record's plain pointer. Moving the unique_ptr afterwards
                // changes the owner but not the address, so that pointer stays good.
                broadcastThread =
                    threads.CreateThread(&BroadcastThread, nullptr, data.get(), threadPriority, threadPriority == 0);
                published = broadcastThread != nullptr;
                if (published)
                    broadcast = std::move(data);
            }
            UnlockTable();
        }
        if (published)
            return true;
        // Reached only when nothing was published, so data still owns the record. The socket is
        // closed and the use of key 0 given back.
        threads.DestroyMutex(data->mutex);
        CloseEntry(*entry);
        ReleaseUse(*entry);
        return false;
    }

    void Marrow_Session::BroadcastThread(PAL::Thread* thread)
    {
        auto* data = static_cast<Marrow_Broadcast_Data*>(thread->GetUserData());
        PAL::ThreadManager* manager = thread->GetManager();
        while (!thread->IsStopRequested())
        {
            // Held across the send so that SetBroadcastData cannot rebuild the message while its
            // bytes are being read.
            if (manager->Lock(data->mutex))
            {
                // A closed socket or an empty message skips this round only; the loop runs on
                // until a stop is requested.
                if (data->entry->socket >= 0 && !data->message.empty())
                {
                    PAL::SocketStatus status = PAL::SocketStatus::Failed;
                    PAL::SendSocketTo(data->entry->socket, data->message.data(), data->message.size(),
                                      data->target.address, status);
                }
                manager->Unlock(data->mutex);
            }
            PAL::Sleep(data->interval, thread);
        }
        // The thread's last access to the record.
        data->ended = true;
    }

    bool Marrow_Session::SetBroadcastData(const void* payload, uint32_t payloadLength)
    {
        if (payloadLength > MaxFrameSize - FrameHeaderSize || !LockTable(false))
            return false;
        // The table lock is taken first and the record's mutex second; it keeps the record in
        // place while its message changes. The broadcast thread's loop itself takes only the
        // second.
        const bool changed = broadcast != nullptr && threads.Lock(broadcast->mutex);
        if (changed)
        {
            MessageHeader header;
            // The kind is read back from the present frame, so new data replaces the payload and
            // keeps the kind given at the start.
            ReadHeader(broadcast->message.data(), broadcast->message.size(), header);
            BuildFrameInto(broadcast->message, header.kind, payload, payloadLength);
            threads.Unlock(broadcast->mutex);
        }
        UnlockTable();
        return changed;
    }

    bool Marrow_Session::ListenForBroadcasts(uint16_t port)
    {
        if (port == 0)
            return false;
        SocketAddress any;
        any.address.port = PAL::HostToNetwork16(port);
        return CreateSocket(1, UdpSocket, any, ModeWatched, OptionBroadcast | OptionReuseAddress | OptionNonBlocking) !=
               nullptr;
    }

    void Marrow_Session::StopListeningForBroadcasts(bool wait)
    {
        CloseSocket(1, wait);
    }
}
