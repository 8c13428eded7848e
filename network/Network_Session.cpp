#include "Network_Session.h"

#include "Core_Clock.h"
#include "Network_SocketIO.h"
#include "PAL_Socket.h"

#include <algorithm>
#include <utility>

namespace Network
{
    namespace
    {
        constexpr int WorkerEndWaits = 5000;  // 1 ms steps

        void WaitForFlag(const std::atomic<bool>& flag, int waits)
        {
            for (int wait = 0; wait < waits && !flag.load(); ++wait)
                PAL::Sleep(1);
        }
    }

    Marrow_Session::~Marrow_Session()
    {
        Stop();
        dispatcher.Stop();
        dispatcher.Release();
    }

    bool Marrow_Session::ResolveHost(const char* hostAddressOverride)
    {
        char name[256] = {};
        if (PAL::GetHostName(name, sizeof(name)))
            hostName = name;
        const char* source = hostAddressOverride != nullptr ? hostAddressOverride : name;
        uint32_t address = 0;
        if (!PAL::ResolveIPv4(source, address))
            return false;
        hostAddress = SocketAddress();
        hostAddress.address.address = address;
        hostAddress.UpdateText();
        return true;
    }

    bool Marrow_Session::Start(const Core::String& name, const Core::String& sessionPassword, bool withPassword,
                               SessionCallback eventCallback, int threadPriority, bool threaded, uint32_t maxThreads,
                               uint32_t idleMs, uint32_t workerIntervalMs, const char* hostAddressOverride)
    {
        if (started || !ResolveHost(hostAddressOverride))
            return false;
        if (!dispatcher.Init(&threads, &DispatchEvent, threaded, maxThreads, threadPriority, idleMs))
            return false;
        tableLock = threads.CreateReadWriteLock();
        wakeSignal = PAL::OpenWakeSignal();
        if (tableLock == nullptr || wakeSignal == PAL::InvalidSocket)
        {
            UndoStart();
            return false;
        }
        callback = eventCallback;
        priority = threadPriority;
        sessionName = name;
        password = sessionPassword;
        hasPassword = withPassword;
        workerInterval = std::max<uint32_t>(workerIntervalMs, 1);
        workerEnded = false;
        started = true;
        worker = threads.CreateThread(&WorkerThread, nullptr, this, threadPriority, threadPriority == 0);
        if (worker == nullptr)
        {
            started = false;
            workerEnded = true;
            UndoStart();
            return false;
        }
        NetworkEvent event = MakeEvent(SessionStarted, -1, nullptr, SocketAddress());
        DispatchEvent(event);
        return true;
    }

    bool Marrow_Session::Stop()
    {
        if (!started)
            return false;
        started = false;
        // The worker first: it creates and destroys locks and entries of the
        // tables that the rest of the stop tears down.
        threads.StopThread(worker, false);
        WakeWorker();
        WaitForFlag(workerEnded, WorkerEndWaits);
        worker = nullptr;
        // A worker that has not ended may still wait on its signal.
        if (workerEnded)
            CloseWakeSignal();
        StopBroadcast();
        CloseAllSockets();
        dispatcher.Stop();
        dispatcher.DeliverAll();
        threads.DestroyReadWriteLock(tableLock);
        tableLock = nullptr;
        NetworkEvent event = MakeEvent(SessionStopped, -1, nullptr, SocketAddress());
        DispatchEvent(event);
        return true;
    }

    // Gives back what Start took before it could not go on: the dispatcher
    // (its thread stopped first), the table lock and the wake signal.
    void Marrow_Session::UndoStart()
    {
        dispatcher.Stop();
        dispatcher.Release();
        threads.DestroyReadWriteLock(tableLock);
        tableLock = nullptr;
        CloseWakeSignal();
    }

    void Marrow_Session::CloseWakeSignal()
    {
        PAL::CloseSocket(wakeSignal);
        wakeSignal = PAL::InvalidSocket;
    }

    void Marrow_Session::StopBroadcast()
    {
        if (broadcast == nullptr)
            return;
        threads.StopThread(broadcastThread, false);
        WaitForFlag(broadcast->ended, WorkerEndWaits);
        broadcastThread = nullptr;
        if (broadcast->entry != nullptr)
            broadcast->entry->useCount.fetch_sub(1);
        threads.DestroyMutex(broadcast->mutex);
        broadcast.reset();
    }

    void Marrow_Session::CloseAllSockets()
    {
        threads.WriteLock(tableLock);
        for (EntryList* list : {&sockets, &connections})
        {
            const int32_t kind = list == &sockets ? SocketClosed : ConnectionClosed;
            for (auto& entry : *list)
            {
                NetworkEvent event = MakeEvent(kind, entry->key, nullptr, entry->peerAddress);
                DestroyEntry(*entry);
                dispatcher.Append(event);
            }
            list->clear();
        }
        closeRequests.clear();
        connectRequests.clear();
        sendRequests.clear();
        listening = false;
        threads.UnlockReadWrite(tableLock);
    }

    NetworkEvent Marrow_Session::MakeEvent(int32_t kind, int32_t key, SocketEntry* entry, const SocketAddress& address)
    {
        NetworkEvent event;
        event.callback = callback;
        event.kind = kind;
        event.session = this;
        event.key = key;
        if (entry != nullptr)
            event.entry = entry->ticket;
        event.address = address;
        return event;
    }

    bool Marrow_Session::DispatchEvent(NetworkEvent& event)
    {
        if (event.kind != DataReceived)
        {
            if (event.callback != nullptr)
                event.callback(event);
            return true;
        }
        const bool release = event.callback == nullptr || event.callback(event);
        if (release)
            Frame().swap(event.frame);
        return release;
    }

    // ------------------------------------------------------------- entries

    SocketEntry* Marrow_Session::FindEntry(EntryList& list, int32_t key)
    {
        for (auto& entry : list)
        {
            if (entry->key == key && !entry->closing)
                return entry.get();
        }
        return nullptr;
    }

    SocketEntry* Marrow_Session::FindSocket(const EntryHandle& ticket)
    {
        for (auto& entry : sockets)
        {
            if (entry->ticket == ticket && !entry->closing)
                return entry.get();
        }
        return nullptr;
    }

    SocketEntry* Marrow_Session::FindConnection(int32_t key, const SocketAddress& peer)
    {
        for (auto& entry : connections)
        {
            if (entry->key == key && !entry->closing && entry->peerAddress.SameEndpoint(peer))
                return entry.get();
        }
        return nullptr;
    }

    bool Marrow_Session::ApplyOptions(SocketEntry& entry)
    {
        static constexpr std::pair<uint32_t, PAL::SocketOption> options[] = {
            {OptionBroadcast, PAL::SocketOption::Broadcast},     {OptionDebug, PAL::SocketOption::Debug},
            {OptionDontRoute, PAL::SocketOption::DontRoute},     {OptionKeepAlive, PAL::SocketOption::KeepAlive},
            {OptionReuseAddress, PAL::SocketOption::ReuseAddress}, {OptionNoDelay, PAL::SocketOption::NoDelay},
        };
        for (const auto& [bit, option] : options)
        {
            if ((entry.optionBits & bit) == 0)
                continue;
            if (bit == OptionNoDelay && !entry.IsTcp())
                continue;
            if (!PAL::SetSocketOption(entry.socket, option, true))
                return false;
        }
        if ((entry.optionBits & OptionNonBlocking) != 0 && !PAL::SetNonBlocking(entry.socket, true))
            return false;
        if ((entry.optionBits & OptionNoLinger) != 0 && entry.IsTcp() && !PAL::SetNoLinger(entry.socket))
            return false;
        return true;
    }

    // Options go on before the bind: a reused address only helps a bind
    // that comes after it.
    bool Marrow_Session::OpenEntry(SocketEntry& entry, const SocketAddress& bindAddress)
    {
        entry.socket = PAL::OpenSocket(entry.type);
        if (entry.socket == PAL::InvalidSocket || !ApplyOptions(entry) ||
            !PAL::BindSocket(entry.socket, bindAddress.address))
            return false;
        PAL::SocketEndpoint bound;
        if (!PAL::GetSocketName(entry.socket, bound))
            return false;
        entry.localAddress = FromEndpoint(bound);
        entry.receiveMutex = threads.CreateMutex(0);
        entry.sendMutex = threads.CreateMutex(0);
        return entry.receiveMutex != nullptr && entry.sendMutex != nullptr;
    }

    // Nobody else reaches the entry any more: what still waits to be sent
    // gets one last try before the handle closes.
    void Marrow_Session::DestroyEntry(SocketEntry& entry)
    {
        if (entry.socket != PAL::InvalidSocket && !entry.outgoing.IsEmpty())
            FlushOutgoing(entry);
        PAL::CloseSocket(entry.socket);
        entry.socket = -1;
        threads.DestroyMutex(entry.receiveMutex);
        threads.DestroyMutex(entry.sendMutex);
        entry.receiveMutex = entry.sendMutex = nullptr;
    }

    SocketEntry* Marrow_Session::CreateSocket(int32_t key, int type, const SocketAddress& bindAddress,
                                              uint32_t modeFlags, uint32_t optionBits)
    {
        if (!started || (type != TcpSocket && type != UdpSocket))
            return nullptr;
        threads.WriteLock(tableLock);
        if (FindEntry(sockets, key) != nullptr)
        {
            threads.UnlockReadWrite(tableLock);
            return nullptr;
        }
        auto entry = std::make_unique<SocketEntry>();
        entry->key = key;
        entry->type = type;
        entry->modeFlags = modeFlags;
        entry->optionBits = optionBits;
        if (!OpenEntry(*entry, bindAddress))
        {
            DestroyEntry(*entry);
            threads.UnlockReadWrite(tableLock);
            return nullptr;
        }
        SocketEntry* created = entry.get();
        sockets.push_back(std::move(entry));
        threads.UnlockReadWrite(tableLock);
        WakeWorker();
        NetworkEvent event = MakeEvent(SocketCreated, key, created, created->localAddress);
        DispatchEvent(event);
        return created;
    }

    bool Marrow_Session::HasSocket(int32_t key)
    {
        if (!started || !threads.ReadLock(tableLock))
            return false;
        const bool found = FindEntry(sockets, key) != nullptr;
        threads.UnlockReadWrite(tableLock);
        return found;
    }

    size_t Marrow_Session::GetConnectionCount(int32_t key)
    {
        if (!started || !threads.ReadLock(tableLock))
            return 0;
        const size_t count = static_cast<size_t>(std::count_if(
            connections.begin(), connections.end(), [key](const auto& entry) { return entry->key == key && !entry->closing; }));
        threads.UnlockReadWrite(tableLock);
        return count;
    }

    size_t Marrow_Session::GetHeldConnectionCount(int32_t key)
    {
        if (!started || !threads.ReadLock(tableLock))
            return 0;
        const size_t count = static_cast<size_t>(
            std::count_if(connections.begin(), connections.end(), [key](const auto& entry) { return entry->key == key; }));
        threads.UnlockReadWrite(tableLock);
        return count;
    }

    size_t Marrow_Session::GetPendingBytes(int32_t key, const SocketAddress& peer)
    {
        if (!started || !threads.ReadLock(tableLock))
            return 0;
        SocketEntry* entry = FindEntry(sockets, key);
        if (entry == nullptr || !entry->connected || !entry->peerAddress.SameEndpoint(peer))
            entry = FindConnection(key, peer);
        const size_t pending = entry != nullptr ? entry->pendingBytes.load() : 0;
        threads.UnlockReadWrite(tableLock);
        return pending;
    }

    EntryHandle Marrow_Session::GetConnectionTicket(int32_t key, const SocketAddress& peer)
    {
        if (!started || !threads.ReadLock(tableLock))
            return EntryHandle();
        SocketEntry* connection = FindConnection(key, peer);
        EntryHandle ticket = connection != nullptr ? connection->ticket : EntryHandle();
        threads.UnlockReadWrite(tableLock);
        return ticket;
    }

    size_t Marrow_Session::GetQueuedBytes(int32_t key, const SocketAddress& peer)
    {
        const EntryHandle ticket = GetConnectionTicket(key, peer);
        return ticket != nullptr ? ticket->queuedBytes.load() : 0;
    }

    size_t Marrow_Session::GetBufferedBytes()
    {
        if (!started || !threads.ReadLock(tableLock))
            return 0;
        size_t held = 0;
        for (EntryList* list : {&sockets, &connections})
        {
            for (const auto& entry : *list)
                held += entry->readerBytes.load() + entry->pendingBytes.load();
        }
        threads.UnlockReadWrite(tableLock);
        return held;
    }

    // ------------------------------------------------------------ strangers

    void Marrow_Session::SetStrangerLimits(const StrangerLimits& limits)
    {
        strangerLimits = limits;
    }

    bool Marrow_Session::AdmitConnection(int32_t key, const SocketAddress& peer)
    {
        if (!started || !threads.ReadLock(tableLock))
            return false;
        SocketEntry* connection = FindConnection(key, peer);
        const bool admitted = connection != nullptr && !connection->ended;
        if (admitted)
        {
            connection->frameLimit = MaxFrameSize;
            connection->outgoingLimit = MaxOutgoingBytes;
            connection->queueLimit = MaxQueuedBytes;
            connection->stranger = false;
        }
        threads.UnlockReadWrite(tableLock);
        WakeWorker();
        return admitted;
    }

    bool Marrow_Session::IsConnectionOpen(int32_t key, const SocketAddress& peer)
    {
        if (!started || !threads.ReadLock(tableLock))
            return false;
        const SocketEntry* connection = FindConnection(key, peer);
        const bool open = connection != nullptr && !connection->ended;
        threads.UnlockReadWrite(tableLock);
        return open;
    }

    bool Marrow_Session::EndConnection(int32_t key, const SocketAddress& peer, uint32_t graceMs)
    {
        if (!started || !threads.WriteLock(tableLock))
            return false;
        SocketEntry* connection = FindConnection(key, peer);
        if (connection != nullptr && !connection->ended)
        {
            connection->endAt = Core::GetTime() + graceMs;
            connection->ended = true;
        }
        threads.UnlockReadWrite(tableLock);
        WakeWorker();
        return connection != nullptr;
    }

    // With the table lock held for writing: a new connection starts as a
    // stranger, which holds little. Strangers are held up to a number,
    // whatever they sent; past it the stalest other one makes room, so
    // that connections held open cannot keep a newer one out.
    void Marrow_Session::StartAsStranger(SocketEntry& connection)
    {
        if (strangerLimits.holdBytes == 0)
            return;
        connection.stranger = true;
        connection.lastRequestAt = Core::GetTime();
        connection.frameLimit = strangerLimits.holdBytes;
        connection.outgoingLimit = strangerLimits.holdBytes;
        connection.queueLimit = strangerLimits.holdBytes;
        if (strangerLimits.maxStrangers == 0 || CountStrangers(connection.key) <= strangerLimits.maxStrangers)
            return;
        if (SocketEntry* stalest = FindStalestStranger(connection.key, &connection))
            QueueClose(*stalest);
    }

    // With the table lock held.
    size_t Marrow_Session::CountStrangers(int32_t key)
    {
        return static_cast<size_t>(std::count_if(connections.begin(), connections.end(), [key](const auto& entry) {
            return entry->key == key && !entry->closing && entry->stranger;
        }));
    }

    // With the table lock held: the stranger of the key (other than the one
    // spared) that gives its descriptor up for a newer connection. An ended
    // one goes first (the one ending soonest), then one that has not asked
    // to be admitted (the one accepted first), then the one whose request
    // has waited longest: a request still waiting is the stranger's latest
    // word, and its owner will soon admit or end it.
    SocketEntry* Marrow_Session::FindStalestStranger(int32_t key, const SocketEntry* spared)
    {
        const auto standing = [](const SocketEntry& entry) {
            if (entry.ended)
                return std::pair(0, entry.endAt);
            return std::pair(entry.asked ? 2 : 1, entry.lastRequestAt);
        };
        SocketEntry* stalest = nullptr;
        for (auto& entry : connections)
        {
            if (entry->key != key || entry->closing || !entry->stranger || entry.get() == spared)
                continue;
            if (stalest == nullptr || standing(*entry) < standing(*stalest))
                stalest = entry.get();
        }
        return stalest;
    }

    // --------------------------------------------------------- connections

    bool Marrow_Session::Connect(int32_t key, const SocketAddress& address)
    {
        if (!started || !threads.ReadLock(tableLock))
            return false;
        SocketEntry* entry = FindEntry(sockets, key);
        EntryUse use(entry);
        threads.UnlockReadWrite(tableLock);
        if (entry == nullptr || !entry->IsTcp())
            return false;
        if ((entry->optionBits & OptionNonBlocking) == 0)
        {
            // A blocking socket connects at once, within a time limit.
            PAL::SetNonBlocking(entry->socket, true);
            PAL::SocketStatus status = PAL::ConnectSocket(entry->socket, address.address);
            if (status == PAL::SocketStatus::InProgress && WaitWritable(entry->socket, ConnectTimeoutMs) &&
                PAL::GetPendingError(entry->socket) == 0)
                status = PAL::SocketStatus::Done;
            PAL::SetNonBlocking(entry->socket, false);
            if (status != PAL::SocketStatus::Done)
                return false;
            entry->peerAddress = address;
            entry->peerAddress.UpdateText();
            entry->connected = true;
            return true;
        }
        // A request names its socket: an older socket of the key, still
        // closing, may have one of its own waiting. A socket that has its
        // peer connects no second time (the worker would wait for it
        // forever, finding the socket writable pass after pass).
        threads.WriteLock(tableLock);
        const bool refused = entry->connected || std::any_of(connectRequests.begin(), connectRequests.end(),
                                                             [entry](const NetworkEvent& request) {
                                                                 return request.entry == entry->ticket;
                                                             });
        if (!refused)
            connectRequests.push_back(MakeEvent(ConnectRequest, key, entry, address));
        threads.UnlockReadWrite(tableLock);
        WakeWorker();
        return !refused;
    }

    bool Marrow_Session::Listen(int32_t key, int listenBacklog)
    {
        if (!started || !threads.ReadLock(tableLock))
            return false;
        SocketEntry* entry = FindEntry(sockets, key);
        EntryUse use(entry);
        threads.UnlockReadWrite(tableLock);
        const bool listens = entry != nullptr && entry->IsTcp() && PAL::ListenSocket(entry->socket, listenBacklog);
        WakeWorker();
        return listens;
    }

    bool Marrow_Session::StartListening(const SocketAddress& bindAddress, int listenBacklog)
    {
        if (listening || CreateSocket(2, TcpSocket, bindAddress, ModeWatched, OptionNonBlocking) == nullptr)
            return false;
        backlog = listenBacklog;
        if (!Listen(2, listenBacklog))
        {
            CloseSocket(2, true);
            return false;
        }
        listening = true;
        return true;
    }

    void Marrow_Session::StopListening(bool wait)
    {
        CloseSocket(2, wait);
        listening = false;
    }

    // --------------------------------------------------------------- sends

    // The frame joins the connection's waiting bytes whole, and the socket
    // takes what it has room for now; the worker writes the rest as room
    // appears, so no send waits for a peer. A connection that failed, or
    // whose waiting bytes would pass its limit (a peer that stopped
    // reading), is closed: its stream cannot go on past a lost frame.
    // A relay (a frame with a payer) is bounded by its payer's allowance
    // instead of the connection's limit, and does not count against it.
    bool Marrow_Session::SendOnConnection(SocketEntry& connection, int32_t kind, const void* payload,
                                          uint32_t payloadLength, uint32_t* bytesSent, const EntryHandle& payer)
    {
        const size_t frameSize = static_cast<size_t>(payloadLength) + FrameHeaderSize;
        threads.Lock(connection.sendMutex);
        bool open = FlushOutgoing(connection);
        const size_t ownWaiting = connection.outgoing.GetSize() - connection.outgoing.GetRelayedSize();
        const bool fits = payer != nullptr || ownWaiting + frameSize <= connection.outgoingLimit.load();
        if (open && fits)
        {
            connection.outgoing.AppendFrame(kind, payload, payloadLength, payer);
            open = FlushOutgoing(connection);
        }
        threads.Unlock(connection.sendMutex);
        if (!open || !fits)
        {
            CloseEntry(connection);
            return false;
        }
        // What the socket could not take now, the worker writes as room appears.
        if (connection.pendingBytes.load() > 0)
            WakeWorker();
        if (bytesSent != nullptr)
            *bytesSent = static_cast<uint32_t>(frameSize);
        return true;
    }

    void Marrow_Session::FlushFromWorker(SocketEntry& connection)
    {
        threads.Lock(connection.sendMutex);
        const bool open = FlushOutgoing(connection);
        threads.Unlock(connection.sendMutex);
        if (!open)
            CloseEntry(connection);
    }

    bool Marrow_Session::Send(int32_t key, int32_t kind, const void* payload, uint32_t payloadLength,
                              const SocketAddress& address, uint32_t* bytesSent)
    {
        return SendFrame(key, kind, payload, payloadLength, address, bytesSent, EntryHandle());
    }

    bool Marrow_Session::Relay(int32_t key, int32_t kind, const void* payload, uint32_t payloadLength,
                               const SocketAddress& address, const EntryHandle& payer)
    {
        return SendFrame(key, kind, payload, payloadLength, address, nullptr, payer);
    }

    bool Marrow_Session::SendFrame(int32_t key, int32_t kind, const void* payload, uint32_t payloadLength,
                                   const SocketAddress& address, uint32_t* bytesSent, const EntryHandle& payer)
    {
        if (!started || payloadLength > MaxFrameSize - FrameHeaderSize || !threads.ReadLock(tableLock))
            return false;
        SocketEntry* entry = FindEntry(sockets, key);
        EntryUse use(entry);
        threads.UnlockReadWrite(tableLock);
        if (entry == nullptr)
            return false;

        if ((entry->modeFlags & ModeQueued) != 0)
        {
            NetworkEvent request = MakeEvent(SendRequest, key, entry, address);
            request.frame = BuildFrame(kind, payload, payloadLength);
            threads.WriteLock(tableLock);
            sendRequests.push_back(std::move(request));
            threads.UnlockReadWrite(tableLock);
            WakeWorker();
            return true;
        }
        if (!entry->IsTcp())
        {
            threads.Lock(entry->sendMutex);
            BuildFrameInto(entry->sendBuffer, kind, payload, payloadLength);
            PAL::SocketStatus status = PAL::SocketStatus::Failed;
            const size_t sent = PAL::SendSocketTo(entry->socket, entry->sendBuffer.data(), entry->sendBuffer.size(),
                                                  address.address, status);
            threads.Unlock(entry->sendMutex);
            if (status != PAL::SocketStatus::Done)
                return false;
            if (bytesSent != nullptr)
                *bytesSent = static_cast<uint32_t>(sent);
            return true;
        }
        if (entry->connected)
        {
            if (!address.SameEndpoint(entry->peerAddress))
                return false;
            return SendOnConnection(*entry, kind, payload, payloadLength, bytesSent, payer);
        }
        threads.ReadLock(tableLock);
        SocketEntry* connection = FindConnection(key, address);
        EntryUse connectionUse(connection);
        threads.UnlockReadWrite(tableLock);
        if (connection == nullptr)
            return false;
        return SendOnConnection(*connection, kind, payload, payloadLength, bytesSent, payer);
    }

    // ------------------------------------------------------- synchronous receive

    bool Marrow_Session::Receive(int32_t key, EventList& events, uint32_t timeoutMs)
    {
        if (!started || !threads.ReadLock(tableLock))
            return false;
        SocketEntry* entry = FindEntry(sockets, key);
        EntryUse use(entry);
        threads.UnlockReadWrite(tableLock);
        if (entry == nullptr || entry->IsWatched() || !WaitReadable(entry->socket, timeoutMs))
            return false;
        threads.Lock(entry->receiveMutex);
        const size_t before = events.size();
        if (entry->IsTcp())
        {
            std::vector<Frame> frames;
            const StreamStatus status = entry->connected ? ReadStream(*entry, frames) : StreamStatus::Open;
            for (Frame& frame : frames)
            {
                events.push_back(MakeEvent(DataReceived, key, entry, entry->peerAddress));
                events.back().frame = std::move(frame);
            }
            if (status != StreamStatus::Open)
                CloseEntry(*entry);
        }
        else
        {
            bool nothingLeft = false;
            while (!nothingLeft)
            {
                Frame frame;
                SocketAddress source;
                if (!ReadDatagram(*entry, frame, source, nothingLeft))
                    continue;
                events.push_back(MakeEvent(DataReceived, key, entry, source));
                events.back().frame = std::move(frame);
            }
        }
        threads.Unlock(entry->receiveMutex);
        return events.size() > before;
    }

    void Marrow_Session::DispatchEventList(EventList& events)
    {
        ++deliveries;
        for (NetworkEvent& event : events)
            DispatchEvent(event);
        --deliveries;
    }

    void Marrow_Session::ProcessEvents(uint32_t windowMs, uint32_t idleMs, uint32_t* dispatched, uint32_t* remaining)
    {
        ++deliveries;
        dispatcher.Process(windowMs, idleMs, dispatched, remaining);
        --deliveries;
    }

    // -------------------------------------------------------------- closes

    // With the table lock held for writing.
    std::shared_ptr<std::atomic<bool>> Marrow_Session::QueueClose(SocketEntry& entry)
    {
        entry.closing = true;
        NetworkEvent request = MakeEvent(CloseRequest, entry.key, &entry, entry.peerAddress);
        request.flag = entry.accepted ? 1 : 0;
        auto completion = std::make_shared<std::atomic<bool>>(false);
        request.completion = completion;
        closeRequests.push_back(std::move(request));
        return completion;
    }

    bool Marrow_Session::RequestClose(EntryList& list, int32_t key, const SocketAddress* peer, bool wait)
    {
        if (!started || !threads.WriteLock(tableLock))
            return false;
        SocketEntry* entry = peer != nullptr ? FindConnection(key, *peer) : FindEntry(list, key);
        if (entry == nullptr)
        {
            threads.UnlockReadWrite(tableLock);
            return false;
        }
        const auto completion = QueueClose(*entry);
        threads.UnlockReadWrite(tableLock);
        WakeWorker();
        if (wait)
        {
            for (uint32_t waited = 0; waited < CloseTimeoutMs && !completion->load() && started; ++waited)
                PAL::Sleep(1);
        }
        return true;
    }

    // Closes this entry, not whichever entry holds its key and peer now: a
    // newer socket of the key may stand beside it while its close waits.
    void Marrow_Session::CloseEntry(SocketEntry& entry)
    {
        if (!started || !threads.WriteLock(tableLock))
            return;
        const bool queued = !entry.closing;
        if (queued)
            QueueClose(entry);
        threads.UnlockReadWrite(tableLock);
        if (queued)
            WakeWorker();
    }

    bool Marrow_Session::CloseSocket(int32_t key, bool wait)
    {
        return RequestClose(sockets, key, nullptr, wait);
    }

    bool Marrow_Session::CloseConnection(int32_t key, const SocketAddress& peer, bool wait)
    {
        return RequestClose(connections, key, &peer, wait);
    }

    // ------------------------------------------------------------ addresses

    bool Marrow_Session::GetSocketAddress(int32_t key, SocketAddress& address)
    {
        if (!started || !threads.ReadLock(tableLock))
            return false;
        SocketEntry* entry = FindEntry(sockets, key);
        EntryUse use(entry);
        threads.UnlockReadWrite(tableLock);
        PAL::SocketEndpoint bound;
        if (entry == nullptr || !PAL::GetSocketName(entry->socket, bound))
            return false;
        address = FromEndpoint(bound);
        return true;
    }

    bool Marrow_Session::GetPeerAddress(int32_t key, SocketAddress& address)
    {
        if (!started || !threads.ReadLock(tableLock))
            return false;
        SocketEntry* entry = FindEntry(sockets, key);
        if (entry != nullptr)
            address = entry->peerAddress;
        threads.UnlockReadWrite(tableLock);
        return entry != nullptr;
    }

    bool Marrow_Session::SetSocketMode(int32_t key, uint32_t modeFlags)
    {
        if (!started || !threads.WriteLock(tableLock))
            return false;
        SocketEntry* entry = FindEntry(sockets, key);
        if (entry != nullptr)
            entry->modeFlags = modeFlags;
        threads.UnlockReadWrite(tableLock);
        WakeWorker();
        return entry != nullptr;
    }
}
