#include "Core_Clock.h"
#include "Network_Session.h"
#include "Network_SocketIO.h"
#include "PAL_Socket.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

// The session's I/O worker: one pass after another, it carries out the
// queued closes, connects and sends under the table lock, then waits for
// its sockets outside the lock and reads, accepts and writes what is ready.

namespace Network
{
    void Marrow_Session::WorkerThread(PAL::Thread* thread)
    {
        auto* self = static_cast<Marrow_Session*>(thread->GetUserData());
        std::vector<WatchItem> watched;
        std::vector<PAL::PollEntry> polls;
        while (!thread->IsStopRequested())
            self->WorkerPass(watched, polls);
        self->workerEnded = true;
    }

    // Kept even once the worker is asked to stop: the stop delivers what its
    // last pass queued, so that no close or connect that pass carried out
    // goes unreported. A refused event (the dispatcher is stopping) frees
    // its frame with it.
    void Marrow_Session::Queue(NetworkEvent& event)
    {
        dispatcher.Append(event);
    }

    void Marrow_Session::WakeWorker()
    {
        PAL::RaiseWakeSignal(wakeSignal);
    }

    // A wake raised before the pass looks at the tables is cleared here,
    // and what it was raised for is seen below; one raised later ends the
    // pass's wait.
    void Marrow_Session::WorkerPass(std::vector<WatchItem>& watched, std::vector<PAL::PollEntry>& polls)
    {
        workerPasses.fetch_add(1);
        PAL::ClearWakeSignal(wakeSignal);
        watched.clear();
        polls.clear();
        threads.WriteLock(tableLock);
        requestKind = strangerLimits.requestKind;
        ProcessCloseRequests();
        ProcessConnectRequests(watched);
        ProcessSendRequests(watched);
        const double wakeAt = ExpireConnections(Core::GetTime());
        for (EntryList* list : {&sockets, &connections})
        {
            for (auto& entry : *list)
            {
                if (!entry->closing && entry->IsWatched())
                    watched.push_back({entry.get(), true, false});
            }
        }
        WatchPendingWrites(watched);
        threads.UnlockReadWrite(tableLock);

        const double waitUntil = PrepareReads(watched, wakeAt);
        std::erase_if(watched, [](const WatchItem& item) { return !item.read && !item.write; });
        for (const WatchItem& item : watched)
        {
            PAL::PollEntry poll;
            poll.socket = item.entry->socket;
            poll.wantRead = item.read;
            poll.wantWrite = item.write;
            polls.push_back(poll);
        }
        PAL::PollEntry wake;
        wake.socket = wakeSignal;
        wake.wantRead = true;
        polls.push_back(wake);
        const double waitMs = std::clamp(waitUntil - Core::GetTime(), 0.0, IdleWaitMs);
        if (PAL::PollSockets(polls.data(), polls.size(), static_cast<int>(std::ceil(waitMs))) <= 0)
            return;
        for (size_t i = 0; i < watched.size(); ++i)
        {
            SocketEntry& entry = *watched[i].entry;
            if (polls[i].readable)
                ReadWatched(entry);
        }
        for (size_t i = 0; i < watched.size(); ++i)
        {
            SocketEntry& entry = *watched[i].entry;
            if (watched[i].connect)
            {
                if (entry.connecting && (polls[i].failed || polls[i].writable))
                    HandleConnectEnd(entry, polls[i].failed);
            }
            else if (polls[i].writable)
                HandleWritable(entry);
        }
    }

    // With the table lock held for writing: queues the close of each
    // connection whose time has come (an ended one at its time, one that
    // holds relays once its socket has taken nothing for stalledReaderMs)
    // and returns the time by which the worker must look again whatever its
    // sockets do: the next such time, or soon while a close waits for a use
    // to be given back, which nothing signals.
    double Marrow_Session::ExpireConnections(double now)
    {
        double wakeAt = now + IdleWaitMs;
        const double stallLimit = stalledReaderMs.load();
        for (auto& entry : connections)
        {
            if (entry->closing)
                continue;
            if (entry->ended && entry->lastWord)
            {
                wakeAt = std::min(wakeAt, FollowLastWord(*entry, now, stallLimit));
                continue;
            }
            const bool holdsRelays = entry->relayedPending.load() > 0;
            const double stalledAt = entry->lastWriteProgress.load() + stallLimit;
            if ((entry->ended && now >= entry->endAt) || (holdsRelays && now > stalledAt))
            {
                QueueClose(*entry);
                continue;
            }
            if (entry->ended)
                wakeAt = std::min(wakeAt, entry->endAt);
            if (holdsRelays)
                wakeAt = std::min(wakeAt, stalledAt);
        }
        if (!closeRequests.empty())
            wakeAt = std::min(wakeAt, now + workerInterval);
        return wakeAt;
    }

    double Marrow_Session::FollowLastWord(SocketEntry& entry, double now, double stallLimit)
    {
        if (entry.pendingBytes.load() > 0)
        {
            const double stalledAt = entry.lastWriteProgress.load() + stallLimit;
            if (now <= stalledAt)
                return stalledAt;
            QueueClose(entry);
            return now;
        }
        if (!entry.writesShut)
        {
            entry.writesShut = true;
            PAL::ShutdownSocketWrites(entry.socket);
            entry.endAt = now + stallLimit;
        }
        if (now < entry.endAt)
            return entry.endAt;
        QueueClose(entry);
        return now;
    }

    // Which watched sockets are read this pass, and the time by which the
    // worker must look again for those that are not (PrepareToRead).
    double Marrow_Session::PrepareReads(std::vector<WatchItem>& watched, double wakeAt)
    {
        const double now = Core::GetTime();
        for (WatchItem& item : watched)
        {
            if (!item.read)
                continue;
            const double readAt = PrepareToRead(*item.entry, now);
            item.read = readAt <= now;
            if (!item.read)
                wakeAt = std::min(wakeAt, readAt);
        }
        return wakeAt;
    }

    // With the table lock held: connections with bytes waiting to be sent
    // are watched for room.
    void Marrow_Session::WatchPendingWrites(std::vector<WatchItem>& watched)
    {
        for (EntryList* list : {&sockets, &connections})
        {
            for (auto& entry : *list)
            {
                if (entry->closing || entry->pendingBytes.load() == 0)
                    continue;
                auto item = std::find_if(watched.begin(), watched.end(),
                                         [&entry](const WatchItem& watching) { return watching.entry == entry.get(); });
                if (item != watched.end())
                    item->write = true;
                else
                    watched.push_back({entry.get(), false, true});
            }
        }
    }

    // With the table lock held for writing. A connect the closed socket
    // still had waiting ends in a failed Connected, reported before the
    // close: whoever was told it was accepted hears how it ended.
    void Marrow_Session::ProcessCloseRequests()
    {
        for (auto request = closeRequests.begin(); request != closeRequests.end();)
        {
            EntryList& list = request->flag != 0 ? connections : sockets;
            auto found = std::find_if(list.begin(), list.end(),
                                      [&request](const auto& entry) { return entry->ticket == request->entry; });
            if (found == list.end())
            {
                request = closeRequests.erase(request);
                continue;
            }
            // The handle is closed only once nobody uses it, so that its
            // number cannot be reused under a caller's feet.
            if ((*found)->useCount.load() > 0)
            {
                ++request;
                continue;
            }
            SocketEntry& entry = **found;
            for (auto pending = connectRequests.begin(); pending != connectRequests.end();)
            {
                if (pending->entry != entry.ticket)
                {
                    ++pending;
                    continue;
                }
                NetworkEvent failed = MakeEvent(Connected, pending->key, nullptr, pending->address);
                pending = connectRequests.erase(pending);
                Queue(failed);
            }
            const int32_t kind = request->flag != 0 ? ConnectionClosed : SocketClosed;
            NetworkEvent event = MakeEvent(kind, entry.key, nullptr, entry.peerAddress);
            DestroyEntry(entry);
            list.erase(found);
            if (request->completion != nullptr)
                request->completion->store(true);
            request = closeRequests.erase(request);
            Queue(event);
        }
    }

    // A request is carried out on the socket that made it, which may be
    // an older socket of its key than the one that holds the key now. One
    // whose socket is closing waits for the close, which ends it failed.
    void Marrow_Session::ProcessConnectRequests(std::vector<WatchItem>& watched)
    {
        for (auto request = connectRequests.begin(); request != connectRequests.end();)
        {
            const auto owner = std::find_if(sockets.begin(), sockets.end(),
                                            [&request](const auto& entry) { return entry->ticket == request->entry; });
            if (owner != sockets.end() && (*owner)->closing)
            {
                ++request;
                continue;
            }
            SocketEntry* entry = owner != sockets.end() ? owner->get() : nullptr;
            bool failed = entry == nullptr;
            if (!failed && !entry->connecting && !entry->connected)
            {
                entry->connecting = true;
                if (PAL::ConnectSocket(entry->socket, request->address.address) == PAL::SocketStatus::Failed)
                {
                    entry->connecting = false;
                    failed = true;
                }
            }
            if (failed)
            {
                NetworkEvent event = MakeEvent(Connected, request->key, nullptr, request->address);
                request = connectRequests.erase(request);
                Queue(event);
                continue;
            }
            watched.push_back({entry, false, true, true});
            ++request;
        }
    }

    // With the table lock held: where a send request goes out, found from
    // the socket that made it (not from whichever holds its key now): that
    // socket itself (UDP, or TCP connected to the request's address), or,
    // for a listener, its connection to that address. Null when there is
    // none, and waiting set while the socket still connects.
    SocketEntry* Marrow_Session::FindSendTarget(const NetworkEvent& request, bool& waiting)
    {
        waiting = false;
        SocketEntry* entry = FindSocket(request.entry);
        if (entry == nullptr || !entry->IsTcp())
            return entry;
        if (entry->connecting)
        {
            waiting = true;
            return nullptr;
        }
        if (entry->connected)
            return request.address.SameEndpoint(entry->peerAddress) ? entry : nullptr;
        return FindConnection(entry->key, request.address);
    }

    void Marrow_Session::ProcessSendRequests(std::vector<WatchItem>& watched)
    {
        for (auto request = sendRequests.begin(); request != sendRequests.end();)
        {
            bool waiting = false;
            SocketEntry* target = FindSendTarget(*request, waiting);
            if (waiting)
            {
                ++request;
                continue;
            }
            if (target == nullptr)
            {
                NetworkEvent event = MakeEvent(SendCompleted, request->key, nullptr, request->address);
                event.flag = 1;
                request = sendRequests.erase(request);
                Queue(event);
                continue;
            }
            const bool listed = std::any_of(watched.begin(), watched.end(),
                                            [target](const WatchItem& item) { return item.entry == target && item.write; });
            if (!listed)
                watched.push_back({target, false, true});
            ++request;
        }
    }

    void Marrow_Session::AcceptConnection(SocketEntry& listener)
    {
        PAL::SocketEndpoint peer;
        PAL::SocketStatus status = PAL::SocketStatus::Failed;
        const int handle = PAL::AcceptSocket(listener.socket, peer, status);
        if (status == PAL::SocketStatus::Exhausted)
            MakeRoomToAccept(listener);
        auto entry = std::make_unique<SocketEntry>();
        entry->socket = handle;
        entry->type = listener.type;
        entry->key = listener.key;
        entry->modeFlags = listener.modeFlags.load();
        entry->optionBits = listener.optionBits;
        entry->localAddress = listener.localAddress;
        entry->accepted = true;
        entry->connected = true;
        entry->peerAddress = FromEndpoint(peer);
        // An accepted socket does not inherit the listener's mode.
        const bool ready = handle != PAL::InvalidSocket && ApplyOptions(*entry) &&
                           (entry->receiveMutex = threads.CreateMutex(0)) != nullptr &&
                           (entry->sendMutex = threads.CreateMutex(0)) != nullptr;
        if (!ready)
        {
            DestroyEntry(*entry);
            NetworkEvent event = MakeEvent(ConnectionAccepted, listener.key, nullptr, FromEndpoint(peer));
            Queue(event);
            return;
        }
        SocketEntry* accepted = entry.get();
        threads.WriteLock(tableLock);
        connections.push_back(std::move(entry));
        StartAsStranger(*accepted);
        threads.UnlockReadWrite(tableLock);
        NetworkEvent event = MakeEvent(ConnectionAccepted, listener.key, accepted, accepted->peerAddress);
        Queue(event);
    }

    // No descriptor is left for the connection waiting on the listener: the
    // stalest stranger gives its own up, and the listener rests a moment,
    // so that the worker sleeps rather than finding it ready again and
    // again until the room is made (or while none can be made, when only
    // admitted connections hold one); the waiting connection is taken after.
    void Marrow_Session::MakeRoomToAccept(SocketEntry& listener)
    {
        listener.acceptResumeAt = Core::GetTime() + AcceptRestMs;
        threads.WriteLock(tableLock);
        if (SocketEntry* stalest = FindStalestStranger(listener.key))
            QueueClose(*stalest);
        threads.UnlockReadWrite(tableLock);
    }

    // When the socket is read: now or earlier to read it this pass. Whole
    // frames that a stream's reader holds go out as its events find room,
    // and the socket is read only once they are out and room is left: a
    // peer that sends faster than its events are delivered waits in TCP,
    // and the worker looks again after its interval (their delivery signals
    // nothing). A stream whose peer has closed is closed once its frames
    // are out. A listener is read unless it rests, and again at the end of
    // its rest; an ended connection never again, nor a socket switched to
    // the synchronous receive since the pass looked.
    double Marrow_Session::PrepareToRead(SocketEntry& entry, double now)
    {
        const double retryAt = now + workerInterval;
        if (!entry.IsTcp())
            return entry.MayDeliverMore() ? now : retryAt;
        // An unconnected stream socket has nothing to read until it listens:
        // until then the system reports it hung up, and polling it would
        // spin, or accept on a socket that turned listener mid-pass.
        if (!entry.connected)
            return PAL::IsListeningSocket(entry.socket) ? entry.acceptResumeAt : std::numeric_limits<double>::infinity();
        if (entry.ended)
            return entry.lastWord ? now : std::numeric_limits<double>::infinity();
        threads.Lock(entry.receiveMutex);
        const bool watched = entry.IsWatched();
        const bool drained = watched && QueueWholeFrames(entry);
        threads.Unlock(entry.receiveMutex);
        if (!watched)
            return std::numeric_limits<double>::infinity();
        if (drained && entry.readEnded)
            CloseEntry(entry);
        return drained && !entry.readEnded && entry.MayDeliverMore() ? now : retryAt;
    }

    // True when the reader holds no whole frame any more. A frame whose
    // header cannot be trusted ends the reading.
    bool Marrow_Session::QueueWholeFrames(SocketEntry& entry)
    {
        entry.reader.SetFrameLimit(entry.frameLimit.load());
        StreamReader::Cut cut = StreamReader::Cut::Whole;
        while (entry.MayDeliverMore())
        {
            Frame frame;
            cut = entry.reader.CutFrame(frame);
            if (cut != StreamReader::Cut::Whole)
                break;
            NetworkEvent event = MakeEvent(DataReceived, entry.key, &entry, entry.peerAddress);
            event.frame = std::move(frame);
            if (entry.stranger && event.GetMessageKind() == requestKind)
            {
                entry.asked = true;
                entry.lastRequestAt = Core::GetTime();
            }
            Queue(event);
        }
        if (cut == StreamReader::Cut::Corrupt)
        {
            entry.reader.Reset();
            entry.readEnded = true;
        }
        entry.readerBytes = entry.reader.GetCapacity();
        return cut != StreamReader::Cut::Whole || entry.reader.GetBufferedSize() == 0;
    }

    // The socket's reader and receive buffer are taken under its receive
    // mutex, and only while it is still watched: a synchronous receive
    // that began before a switch of mode may still be reading it.
    void Marrow_Session::ReadWatched(SocketEntry& entry)
    {
        if (entry.closing)
            return;
        if (entry.ended && entry.lastWord)
            return DrainLastWord(entry);
        // A connection ended while the pass waited is not read either.
        if (entry.ended)
            return;
        // Unconnected, only a listener is read (PrepareToRead).
        if (entry.IsTcp() && !entry.connected)
        {
            AcceptConnection(entry);
            return;
        }
        threads.Lock(entry.receiveMutex);
        if (!entry.IsWatched())
        {
            threads.Unlock(entry.receiveMutex);
            return;
        }
        if (entry.IsTcp())
        {
            if (ReceiveIntoReader(entry) == StreamStatus::Closed)
                entry.readEnded = true;
            const bool ended = QueueWholeFrames(entry) && entry.readEnded;
            threads.Unlock(entry.receiveMutex);
            if (ended)
                CloseEntry(entry);
            return;
        }
        // UDP: empty, short and malformed datagrams are dropped; errors
        // (a refused earlier send, say) leave the socket open.
        Frame frame;
        SocketAddress source;
        bool nothingLeft = false;
        if (ReadDatagram(entry, frame, source, nothingLeft))
        {
            NetworkEvent event = MakeEvent(DataReceived, entry.key, &entry, source);
            event.frame = std::move(frame);
            Queue(event);
        }
        threads.Unlock(entry.receiveMutex);
    }

    void Marrow_Session::DrainLastWord(SocketEntry& entry)
    {
        threads.Lock(entry.receiveMutex);
        const bool closed = ReceiveIntoReader(entry) == StreamStatus::Closed;
        entry.reader.Reset();
        entry.readerBytes = entry.reader.GetCapacity();
        threads.Unlock(entry.receiveMutex);
        if (closed)
            CloseEntry(entry);
    }

    void Marrow_Session::HandleConnectFailure(SocketEntry& entry)
    {
        threads.WriteLock(tableLock);
        SocketAddress target = entry.peerAddress;
        for (auto request = connectRequests.begin(); request != connectRequests.end();)
        {
            if (request->entry == entry.ticket)
            {
                target = request->address;
                request = connectRequests.erase(request);
            }
            else
                ++request;
        }
        entry.connecting = false;
        entry.connected = false;
        threads.UnlockReadWrite(tableLock);
        NetworkEvent event = MakeEvent(Connected, entry.key, nullptr, target);
        Queue(event);
    }

    // The socket watched for its connect became writable, or failed.
    void Marrow_Session::HandleConnectEnd(SocketEntry& entry, bool failed)
    {
        if (failed || PAL::GetPendingError(entry.socket) != 0)
        {
            HandleConnectFailure(entry);
            return;
        }
        threads.WriteLock(tableLock);
        auto request = std::find_if(connectRequests.begin(), connectRequests.end(),
                                    [&entry](const NetworkEvent& pending) { return pending.entry == entry.ticket; });
        if (request != connectRequests.end())
        {
            entry.peerAddress = request->address;
            entry.peerAddress.UpdateText();
            connectRequests.erase(request);
        }
        entry.connecting = false;
        entry.connected = true;
        threads.UnlockReadWrite(tableLock);
        NetworkEvent event = MakeEvent(Connected, entry.key, &entry, entry.peerAddress);
        Queue(event);
    }

    void Marrow_Session::HandleWritable(SocketEntry& entry)
    {
        if (entry.pendingBytes.load() > 0)
            FlushFromWorker(entry);
        threads.WriteLock(tableLock);
        auto request =
            std::find_if(sendRequests.begin(), sendRequests.end(), [this, &entry](const NetworkEvent& pending) {
                bool waiting = false;
                return FindSendTarget(pending, waiting) == &entry;
            });
        if (request == sendRequests.end())
        {
            threads.UnlockReadWrite(tableLock);
            return;
        }
        NetworkEvent pending = std::move(*request);
        sendRequests.erase(request);
        threads.UnlockReadWrite(tableLock);

        bool sent = false;
        if (entry.IsTcp())
        {
            const uint32_t payloadLength = pending.GetPayloadLength();
            sent = entry.connected && (entry.accepted || pending.address.SameEndpoint(entry.peerAddress)) &&
                   SendOnConnection(entry, pending.GetMessageKind(), pending.GetPayload(), payloadLength, nullptr);
        }
        else
        {
            PAL::SocketStatus status = PAL::SocketStatus::Failed;
            PAL::SendSocketTo(entry.socket, pending.frame.data(), pending.frame.size(), pending.address.address, status);
            sent = status == PAL::SocketStatus::Done;
        }
        NetworkEvent event = MakeEvent(SendCompleted, pending.key, &entry, pending.address);
        event.flag = sent ? 0 : 1;
        Queue(event);
    }
}
