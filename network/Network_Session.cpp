#include "Network_Session.h"

#include "Core_Clock.h"
#include "Network_SocketIO.h"
#include "PAL_Socket.h"

#include <algorithm>
#include <limits>
#include <utility>

namespace Network
{
    namespace
    {
        // A thread that has been asked to stop ends within a pass or a
        // send of its own: nothing it waits for is held for longer.
        void WaitForFlag(const std::atomic<bool>& flag)
        {
            while (!flag.load())
                PAL::Sleep(1);
        }
    }

    Marrow_Session::~Marrow_Session()
    {
        Stop();
        // A thread that was at work in an entry at the stop frees it when
        // it is done; the locks and the signal it reaches go after that.
        while (orphans.load() > 0)
            PAL::Sleep(1);
        dispatcher.Stop();
        dispatcher.Release();
        threads.DestroyReadWriteLock(tableLock);
        tableLock = nullptr;
        CloseWakeSignal();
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
        if (changingState.exchange(true))
            return false;
        const bool begun = !started && Begin(name, sessionPassword, withPassword, eventCallback, threadPriority,
                                             threaded, maxThreads, idleMs, workerIntervalMs, hostAddressOverride);
        NetworkEvent event = MakeEvent(SessionStarted, -1, nullptr, SocketAddress());
        changingState = false;
        if (begun)
            DispatchEvent(event);
        return begun;
    }

    bool Marrow_Session::Begin(const Core::String& name, const Core::String& sessionPassword, bool withPassword,
                               SessionCallback eventCallback, int threadPriority, bool threaded, uint32_t maxThreads,
                               uint32_t idleMs, uint32_t workerIntervalMs, const char* hostAddressOverride)
    {
        if (!ResolveHost(hostAddressOverride))
            return false;
        if (!dispatcher.Init(&threads, &DispatchEvent, threaded, maxThreads, threadPriority, idleMs))
            return false;
        if (tableLock == nullptr)
            tableLock = threads.CreateReadWriteLock();
        if (wakeSignal == PAL::InvalidSocket)
            wakeSignal = PAL::OpenWakeSignal();
        if (tableLock == nullptr || wakeSignal == PAL::InvalidSocket)
        {
            UndoStart();
            return false;
        }
        PAL::ClearWakeSignal(wakeSignal);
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
        return true;
    }

    bool Marrow_Session::Stop()
    {
        if (changingState.exchange(true))
            return false;
        if (!started)
        {
            changingState = false;
            return false;
        }
        // From here on no entry adds to the tables or the request lists
        // (LockTable); what was added before is the worker's last pass's
        // or the close's below.
        started = false;
        // The worker first: it creates and destroys entries of the tables
        // that the rest of the stop tears down, and uses them unlocked.
        threads.StopThread(worker, false);
        WakeWorker();
        WaitForFlag(workerEnded);
        worker = nullptr;
        StopBroadcast();
        CloseAllSockets();
        dispatcher.Stop();
        dispatcher.DeliverAll();
        NetworkEvent event = MakeEvent(SessionStopped, -1, nullptr, SocketAddress());
        changingState = false;
        DispatchEvent(event);
        return true;
    }

    // Gives back the dispatcher that Start took before it could not go on
    // (its thread stopped first). The table lock and the wake signal stay
    // for the session's end.
    void Marrow_Session::UndoStart()
    {
        dispatcher.Stop();
        dispatcher.Release();
    }

    void Marrow_Session::CloseWakeSignal()
    {
        PAL::CloseSocket(wakeSignal);
        wakeSignal = PAL::InvalidSocket;
    }

    bool Marrow_Session::LockTable(bool forWriting)
    {
        if (!started)
            return false;
        if (!(forWriting ? threads.WriteLock(tableLock) : threads.ReadLock(tableLock)))
            return false;
        if (started)
            return true;
        threads.UnlockReadWrite(tableLock);
        return false;
    }

    // After the stop's start: no broadcast is made from here on.
    void Marrow_Session::StopBroadcast()
    {
        threads.WriteLock(tableLock);
        std::unique_ptr<Marrow_Broadcast_Data> data = std::move(broadcast);
        PAL::Thread* thread = broadcastThread;
        broadcastThread = nullptr;
        threads.UnlockReadWrite(tableLock);
        if (data == nullptr)
            return;
        threads.StopThread(thread, false);
        WaitForFlag(data->ended);
        ReleaseUse(*data->entry);
        threads.DestroyMutex(data->mutex);
    }

    void Marrow_Session::CloseAllSockets()
    {
        threads.WriteLock(tableLock);
        for (const NetworkEvent& request : connectRequests)
        {
            NetworkEvent failed = MakeEvent(Connected, request.key, nullptr, request.address);
            dispatcher.Append(failed);
        }
        connectRequests.clear();
        for (EntryList* list : {&sockets, &connections})
        {
            const int32_t kind = list == &sockets ? SocketClosed : ConnectionClosed;
            for (auto& entry : *list)
            {
                NetworkEvent event = MakeEvent(kind, entry->key, nullptr, entry->peerAddress);
                LetGo(std::move(entry));
                dispatcher.Append(event);
            }
            list->clear();
        }
        closeRequests.clear();
        sendRequests.clear();
        listening = false;
        threads.UnlockReadWrite(tableLock);
    }

    // The entry is out of the tables, so no new use can be taken: it is
    // freed now if none is held, else by the release of the last one.
    void Marrow_Session::LetGo(std::unique_ptr<SocketEntry> owned)
    {
        SocketEntry& entry = *owned.release();
        orphans.fetch_add(1);
        if (entry.useCount.fetch_add(SocketEntry::LetGoMark) == 0)
            FreeOrphan(entry);
    }

    void Marrow_Session::FreeOrphan(SocketEntry& entry)
    {
        DestroyEntry(entry);
        delete &entry;
        orphans.fetch_sub(1);
    }

    void Marrow_Session::ReleaseUse(SocketEntry& entry)
    {
        if (entry.useCount.fetch_sub(1) == SocketEntry::LetGoMark + 1)
            FreeOrphan(entry);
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
    bool Marrow_Session::OpenEntry(SocketEntry& entry, const SocketAddress& bindAddress, bool& addressTaken)
    {
        entry.socket = PAL::OpenSocket(entry.type);
        if (entry.socket == PAL::InvalidSocket || !ApplyOptions(entry))
            return false;
        PAL::SocketStatus bindStatus = PAL::SocketStatus::Failed;
        if (!PAL::BindSocket(entry.socket, bindAddress.address, bindStatus))
        {
            addressTaken = bindStatus == PAL::SocketStatus::AddressInUse;
            return false;
        }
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
                                              uint32_t modeFlags, uint32_t optionBits, bool* addressTaken)
    {
        SocketEntry* created = OpenKeyedSocket(key, type, bindAddress, modeFlags, optionBits, addressTaken);
        if (created != nullptr)
            ReleaseUse(*created);
        return created;
    }

    // The entry is reported and handed back under a use taken before the
    // table lock is released: another thread closing the key, or the
    // worker closing it for its peer, cannot free it meanwhile.
    SocketEntry* Marrow_Session::OpenKeyedSocket(int32_t key, int type, const SocketAddress& bindAddress,
                                                 uint32_t modeFlags, uint32_t optionBits, bool* addressTaken)
    {
        bool taken = false;
        if (addressTaken != nullptr)
            *addressTaken = false;
        if ((type != TcpSocket && type != UdpSocket) || !LockTable(true))
            return nullptr;
        if (FindEntry(sockets, key) != nullptr)
        {
            UnlockTable();
            return nullptr;
        }
        auto entry = std::make_unique<SocketEntry>();
        entry->key = key;
        entry->type = type;
        entry->modeFlags = modeFlags;
        entry->optionBits = optionBits;
        if (!OpenEntry(*entry, bindAddress, taken))
        {
            DestroyEntry(*entry);
            UnlockTable();
            if (addressTaken != nullptr)
                *addressTaken = taken;
            return nullptr;
        }
        SocketEntry* created = entry.get();
        created->useCount.fetch_add(1);
        sockets.push_back(std::move(entry));
        UnlockTable();
        WakeWorker();
        NetworkEvent event = MakeEvent(SocketCreated, key, created, created->localAddress);
        DispatchEvent(event);
        return created;
    }

    bool Marrow_Session::HasSocket(int32_t key)
    {
        if (!LockTable(false))
            return false;
        const bool found = FindEntry(sockets, key) != nullptr;
        UnlockTable();
        return found;
    }

    size_t Marrow_Session::GetConnectionCount(int32_t key)
    {
        if (!LockTable(false))
            return 0;
        const size_t count = static_cast<size_t>(std::count_if(
            connections.begin(), connections.end(), [key](const auto& entry) { return entry->key == key && !entry->closing; }));
        UnlockTable();
        return count;
    }

    size_t Marrow_Session::GetHeldConnectionCount(int32_t key)
    {
        if (!LockTable(false))
            return 0;
        const size_t count = static_cast<size_t>(
            std::count_if(connections.begin(), connections.end(), [key](const auto& entry) { return entry->key == key; }));
        UnlockTable();
        return count;
    }

    size_t Marrow_Session::GetPendingBytes(int32_t key, const SocketAddress& peer)
    {
        if (!LockTable(false))
            return 0;
        SocketEntry* entry = FindEntry(sockets, key);
        if (entry == nullptr || !entry->connected || !entry->peerAddress.SameEndpoint(peer))
            entry = FindConnection(key, peer);
        const size_t pending = entry != nullptr ? entry->pendingBytes.load() : 0;
        UnlockTable();
        return pending;
    }

    EntryHandle Marrow_Session::GetConnectionTicket(int32_t key, const SocketAddress& peer)
    {
        if (!LockTable(false))
            return EntryHandle();
        SocketEntry* connection = FindConnection(key, peer);
        EntryHandle ticket = connection != nullptr ? connection->ticket : EntryHandle();
        UnlockTable();
        return ticket;
    }

    size_t Marrow_Session::GetQueuedBytes(int32_t key, const SocketAddress& peer)
    {
        const EntryHandle ticket = GetConnectionTicket(key, peer);
        return ticket != nullptr ? ticket->queuedBytes.load() : 0;
    }

    size_t Marrow_Session::GetBufferedBytes()
    {
        if (!LockTable(false))
            return 0;
        size_t held = 0;
        for (EntryList* list : {&sockets, &connections})
        {
            for (const auto& entry : *list)
                held += entry->readerBytes.load() + entry->pendingBytes.load();
        }
        UnlockTable();
        return held;
    }

    // ------------------------------------------------------------ strangers

    void Marrow_Session::SetStrangerLimits(const StrangerLimits& limits)
    {
        // Before the first start no worker reads them.
        const bool locked = tableLock != nullptr && threads.WriteLock(tableLock);
        strangerLimits = limits;
        if (locked)
            UnlockTable();
    }

    bool Marrow_Session::AdmitConnection(int32_t key, const SocketAddress& peer)
    {
        if (!LockTable(false))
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
        UnlockTable();
        WakeWorker();
        return admitted;
    }

    bool Marrow_Session::IsConnectionOpen(int32_t key, const SocketAddress& peer)
    {
        if (!LockTable(false))
            return false;
        const SocketEntry* connection = FindConnection(key, peer);
        const bool open = connection != nullptr && !connection->ended;
        UnlockTable();
        return open;
    }

    bool Marrow_Session::EndConnection(int32_t key, const SocketAddress& peer, uint32_t graceMs)
    {
        if (!LockTable(true))
            return false;
        SocketEntry* connection = FindConnection(key, peer);
        if (connection != nullptr && !connection->ended)
        {
            connection->endAt = Core::GetTime() + graceMs;
            connection->ended = true;
        }
        UnlockTable();
        WakeWorker();
        return connection != nullptr;
    }

    bool Marrow_Session::EndWithLastWord(int32_t key, const SocketAddress& peer, int32_t kind, const void* payload,
                                         uint32_t payloadLength)
    {
        if (payloadLength > MaxFrameSize - FrameHeaderSize || !LockTable(false))
            return false;
        SocketEntry* connection = FindConnection(key, peer);
        EntryUse use(*this, connection);
        UnlockTable();
        if (connection == nullptr || connection->ended)
            return false;
        threads.Lock(connection->sendMutex);
        const bool first = !connection->lastWord;
        if (first)
        {
            connection->outgoing.DropUnstartedFrames();
            connection->outgoing.AppendFrame(kind, payload, payloadLength);
            connection->lastWord = true;
            FlushOutgoing(*connection);
            // The time the peer has to take the word counts from now.
            connection->lastWriteProgress = Core::GetTime();
        }
        threads.Unlock(connection->sendMutex);
        if (!first || !LockTable(true))
            return false;
        connection->endAt = std::numeric_limits<double>::infinity();
        connection->ended = true;
        UnlockTable();
        WakeWorker();
        return true;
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
        if (!LockTable(false))
            return false;
        SocketEntry* entry = FindEntry(sockets, key);
        EntryUse use(*this, entry);
        UnlockTable();
        if (entry == nullptr || !entry->IsTcp())
            return false;
        if ((entry->optionBits & OptionNonBlocking) == 0)
            return ConnectNow(*entry, address);
        // A request names its socket: an older socket of the key, still
        // closing, may have one of its own waiting. A socket that has its
        // peer connects no second time (the worker would wait for it
        // forever, finding the socket writable pass after pass).
        if (!LockTable(true))
            return false;
        const bool refused = entry->connected || std::any_of(connectRequests.begin(), connectRequests.end(),
                                                             [entry](const NetworkEvent& request) {
                                                                 return request.entry == entry->ticket;
                                                             });
        if (!refused)
            connectRequests.push_back(MakeEvent(ConnectRequest, key, entry, address));
        UnlockTable();
        WakeWorker();
        return !refused;
    }

    // A blocking socket connects at once, within a time limit, with a use
    // of the entry held. It claims the connect under the table lock first,
    // so that one connect at a time goes on (a second one would take the
    // first's progress for its own), and publishes the peer under it.
    bool Marrow_Session::ConnectNow(SocketEntry& entry, const SocketAddress& address)
    {
        if (!LockTable(true))
            return false;
        const bool claimed = !entry.connecting && !entry.connected;
        if (claimed)
            entry.connecting = true;
        UnlockTable();
        if (!claimed)
            return false;
        PAL::SetNonBlocking(entry.socket, true);
        PAL::SocketStatus status = PAL::ConnectSocket(entry.socket, address.address);
        if (status == PAL::SocketStatus::InProgress && WaitWritable(entry.socket, ConnectTimeoutMs) &&
            PAL::GetPendingError(entry.socket) == 0)
            status = PAL::SocketStatus::Done;
        PAL::SetNonBlocking(entry.socket, false);
        const bool done = status == PAL::SocketStatus::Done;
        threads.WriteLock(tableLock);
        if (done)
        {
            entry.peerAddress = address;
            entry.peerAddress.UpdateText();
            entry.connected = true;
        }
        entry.connecting = false;
        UnlockTable();
        return done;
    }

    bool Marrow_Session::Listen(int32_t key, int listenBacklog)
    {
        if (!LockTable(false))
            return false;
        SocketEntry* entry = FindEntry(sockets, key);
        EntryUse use(*this, entry);
        UnlockTable();
        const bool listens = entry != nullptr && entry->IsTcp() && PAL::ListenSocket(entry->socket, listenBacklog);
        WakeWorker();
        return listens;
    }

    bool Marrow_Session::StartListening(const SocketAddress& bindAddress, int listenBacklog)
    {
        if (listening.load() || CreateSocket(2, TcpSocket, bindAddress, ModeWatched, OptionNonBlocking) == nullptr)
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
        // Nothing follows a connection's last word.
        if (connection.lastWord)
        {
            threads.Unlock(connection.sendMutex);
            return false;
        }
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
        if (payloadLength > MaxFrameSize - FrameHeaderSize || !LockTable(false))
            return false;
        SocketEntry* entry = FindEntry(sockets, key);
        EntryUse use(*this, entry);
        UnlockTable();
        if (entry == nullptr)
            return false;

        if ((entry->modeFlags.load() & ModeQueued) != 0)
        {
            NetworkEvent request = MakeEvent(SendRequest, key, entry, address);
            request.frame = BuildFrame(kind, payload, payloadLength);
            if (!LockTable(true))
                return false;
            sendRequests.push_back(std::move(request));
            UnlockTable();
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
        if (!LockTable(false))
            return false;
        SocketEntry* connection = FindConnection(key, address);
        EntryUse connectionUse(*this, connection);
        UnlockTable();
        if (connection == nullptr)
            return false;
        return SendOnConnection(*connection, kind, payload, payloadLength, bytesSent, payer);
    }

    // ------------------------------------------------------- synchronous receive

    bool Marrow_Session::Receive(int32_t key, EventList& events, uint32_t timeoutMs)
    {
        if (!LockTable(false))
            return false;
        SocketEntry* entry = FindEntry(sockets, key);
        EntryUse use(*this, entry);
        UnlockTable();
        if (entry == nullptr || entry->IsWatched() || !WaitReadable(entry->socket, timeoutMs))
            return false;
        // The mode may have changed during the wait: a watched socket is
        // the worker's to read, which reads it under the same mutex.
        threads.Lock(entry->receiveMutex);
        if (entry->IsWatched())
        {
            threads.Unlock(entry->receiveMutex);
            return false;
        }
        const size_t before = events.size();
        StreamStatus status = StreamStatus::Open;
        if (entry->IsTcp())
        {
            std::vector<Frame> frames;
            if (entry->connected)
                status = ReadStream(*entry, frames);
            for (Frame& frame : frames)
            {
                events.push_back(MakeEvent(DataReceived, key, entry, entry->peerAddress));
                events.back().frame = std::move(frame);
            }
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
        if (status != StreamStatus::Open)
            CloseEntry(*entry);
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
        if (!LockTable(true))
            return false;
        SocketEntry* entry = peer != nullptr ? FindConnection(key, *peer) : FindEntry(list, key);
        if (entry == nullptr)
        {
            UnlockTable();
            return false;
        }
        const auto completion = QueueClose(*entry);
        UnlockTable();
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
        if (!LockTable(true))
            return;
        const bool queued = !entry.closing;
        if (queued)
            QueueClose(entry);
        UnlockTable();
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
        if (!LockTable(false))
            return false;
        SocketEntry* entry = FindEntry(sockets, key);
        EntryUse use(*this, entry);
        UnlockTable();
        PAL::SocketEndpoint bound;
        if (entry == nullptr || !PAL::GetSocketName(entry->socket, bound))
            return false;
        address = FromEndpoint(bound);
        return true;
    }

    bool Marrow_Session::GetPeerAddress(int32_t key, SocketAddress& address)
    {
        if (!LockTable(false))
            return false;
        SocketEntry* entry = FindEntry(sockets, key);
        if (entry != nullptr)
            address = entry->peerAddress;
        UnlockTable();
        return entry != nullptr;
    }

    bool Marrow_Session::SetSocketMode(int32_t key, uint32_t modeFlags)
    {
        if (!LockTable(true))
            return false;
        SocketEntry* entry = FindEntry(sockets, key);
        if (entry != nullptr)
            entry->modeFlags.store(modeFlags);
        UnlockTable();
        WakeWorker();
        return entry != nullptr;
    }
}
