#pragma once

// A network session: a small table of sockets addressed by integer keys,
// the connections its listening sockets accepted, one I/O worker thread, an
// optional broadcast thread and the event queue through which everything
// that happens reaches the caller's callback.

#include "Core_String.h"
#include "Network_Address.h"
#include "Network_Event.h"
#include "Network_EventDispatcher.h"
#include "Network_SocketEntry.h"
#include "PAL_Thread.h"

#include <atomic>
#include <cstdint>
#include <list>
#include <memory>
#include <vector>

namespace Network
{
    // The session's one broadcast: a frame sent on socket key 0 at an interval.
    struct Marrow_Broadcast_Data
    {
        SocketEntry* entry = nullptr;
        PAL::Mutex* mutex = nullptr;
        Frame message;
        uint32_t interval = 250;
        SocketAddress target;
        std::atomic<bool> ended{false};
    };

    using EventList = std::list<NetworkEvent>;

    // What a connection that its owner has not admitted yet may hold: the
    // longest frame it may send, the most bytes waiting to be sent to it
    // and the most bytes of its events waiting for delivery (holdBytes, 0
    // for no limit); how many such connections may be held at once,
    // whatever they sent (maxStrangers, 0 for no bound); and the kind of
    // frame by which one asks to be admitted, which its owner answers by
    // admitting or ending the connection. Past the bound, and when the
    // process has no descriptor left for a new connection, the stalest
    // stranger gives its own up: one its owner has ended (the one ending
    // soonest), else one that has not asked (the one accepted longest
    // ago), else the one whose request has waited longest. An admitted
    // connection never does.
    struct StrangerLimits
    {
        uint32_t holdBytes = 0;
        size_t maxStrangers = 0;
        int32_t requestKind = -1;
    };

    class Marrow_Session
    {
    public:
        // Time limits of the waits the caller's thread may make. Sends
        // never wait: a TCP frame that the socket cannot take at once waits
        // in the connection's outgoing bytes (at most MaxOutgoingBytes).
        static constexpr uint32_t ConnectTimeoutMs = 3000;
        static constexpr uint32_t CloseTimeoutMs = 3000;
        // The longest wait of a worker that has nothing to do.
        static constexpr double IdleWaitMs = 50.0;

        Marrow_Session() = default;
        ~Marrow_Session();
        Marrow_Session(const Marrow_Session&) = delete;
        Marrow_Session& operator=(const Marrow_Session&) = delete;

        // hostAddress, when given, stands in for the machine's own address
        // (the address hosting binds to and broadcasts are derived from).
        // Every entry may be called from any thread at any time, Start and
        // Stop included: a start or stop under way refuses another (false).
        bool Start(const Core::String& name, const Core::String& password, bool hasPassword,
                   SessionCallback callback, int priority, bool threaded, uint32_t maxThreads, uint32_t idleMs,
                   uint32_t workerIntervalMs, const char* hostAddress = nullptr);
        // Closes every socket and connection and reports each closed, after
        // a failed Connected for each connect still waiting. An entry that
        // another thread uses at that moment is reported closed too, and
        // its descriptor closed and freed when that use ends.
        bool Stop();

        // The new entry; it stays valid until the key's close is carried
        // out, which a close from another thread may bring at any time.
        // addressTaken, when given, tells whether a failure was the bind
        // finding the address and port held by another socket.
        SocketEntry* CreateSocket(int32_t key, int type, const SocketAddress& bindAddress, uint32_t modeFlags,
                                  uint32_t optionBits, bool* addressTaken = nullptr);
        bool Connect(int32_t key, const SocketAddress& address);
        bool Listen(int32_t key, int backlog);
        bool StartListening(const SocketAddress& bindAddress, int backlog);
        void StopListening(bool wait);
        // The address is the target for UDP and selects the peer for TCP.
        bool Send(int32_t key, int32_t kind, const void* payload, uint32_t payloadLength,
                  const SocketAddress& address, uint32_t* bytesSent = nullptr);
        // Sends on behalf of the peer whose ticket is payer: over TCP the
        // frame counts against the payer's relay allowance, not against
        // the limit of the connection it goes to.
        bool Relay(int32_t key, int32_t kind, const void* payload, uint32_t payloadLength,
                   const SocketAddress& address, const EntryHandle& payer);
        // Frames that arrive within timeoutMs on a socket the worker does not watch.
        bool Receive(int32_t key, EventList& events, uint32_t timeoutMs);
        bool CloseSocket(int32_t key, bool wait);
        bool CloseConnection(int32_t key, const SocketAddress& peer, bool wait);
        bool GetSocketAddress(int32_t key, SocketAddress& address);
        bool GetPeerAddress(int32_t key, SocketAddress& address);
        bool SetSocketMode(int32_t key, uint32_t modeFlags);
        bool HasSocket(int32_t key);
        // The connections of that key that are open: one stops counting as
        // soon as its close is queued.
        size_t GetConnectionCount(int32_t key);
        // The connections of that key whose descriptor (and buffers) the
        // session still holds: the open ones and those whose close is
        // queued but not carried out yet, which the worker does on a later
        // pass, once nobody uses them.
        size_t GetHeldConnectionCount(int32_t key);
        // Bytes waiting to be sent on the TCP socket or connection of that
        // key whose peer is the address.
        size_t GetPendingBytes(int32_t key, const SocketAddress& peer);
        // What the TCP streams hold: each reader's buffer and the bytes
        // waiting to be sent.
        size_t GetBufferedBytes();
        // What the events waiting for delivery hold (EventDispatcher::
        // EventCost each): all of them, or those of one connection.
        size_t GetQueuedBytes() const { return dispatcher.GetQueuedBytes(); }
        size_t GetQueuedBytes(int32_t key, const SocketAddress& peer);
        // The ticket of the accepted connection of that key and peer, or null.
        EntryHandle GetConnectionTicket(int32_t key, const SocketAddress& peer);
        // The worker's passes so far. A pass waits for its sockets, for a
        // request of the caller's, or for the nearest time it must act by
        // (a grace, a rest, a stalled reader's limit); for the worker
        // interval while it holds something it cannot wait on (a socket not
        // read until its events are delivered, a close waiting for a use);
        // at most IdleWaitMs. An idle worker makes a few passes a second;
        // one that finds a socket ready again and again without taking
        // anything from it makes far more.
        uint64_t GetWorkerPasses() const { return workerPasses.load(); }

        // Connections accepted from now on start as strangers under these
        // limits; AdmitConnection lifts them for one connection.
        void SetStrangerLimits(const StrangerLimits& limits);
        // How long a connection that holds relays may take no byte before it
        // is taken for a reader that stopped and dropped (StalledReaderMs
        // unless set).
        void SetStalledReaderLimit(double limitMs) { stalledReaderMs = limitMs; }
        // False for a connection that is gone or ended.
        bool AdmitConnection(int32_t key, const SocketAddress& peer);
        // True while the connection of that key and peer is there and has
        // not been ended: what it sent is still for its owner to hear.
        bool IsConnectionOpen(int32_t key, const SocketAddress& peer);
        // Ends a connection that has nothing more to say to its owner (a
        // refused joiner): it is read no more, is never admitted, and is
        // closed once graceMs have passed, so that what was sent to it has
        // time to arrive.
        bool EndConnection(int32_t key, const SocketAddress& peer, uint32_t graceMs);
        // Ends a connection with a last word, the next frame its peer reads:
        // the frames waiting for it that the socket has not begun are
        // dropped, and nothing is sent after the word. It is read no more
        // (what arrives is drained unread); once the word has left, its
        // writes are shut, so that the peer reads the word, then the end.
        // It is closed when the peer closes its end, or when its time is up:
        // the peer has taken nothing for the stalled reader's limit while
        // the word waits, or that long has passed since it left. False for
        // a connection that is gone or ended.
        bool EndWithLastWord(int32_t key, const SocketAddress& peer, int32_t kind, const void* payload,
                             uint32_t payloadLength);

        void DispatchEventList(EventList& events);
        void ClearEventList(EventList& events) { events.clear(); }
        void ProcessEvents(uint32_t windowMs, uint32_t idleMs, uint32_t* dispatched, uint32_t* remaining);
        // True while ProcessEvents or DispatchEventList delivers events.
        bool IsDelivering() const { return deliveries.load() > 0; }

        bool StartBroadcast(uint16_t port, int mode, uint32_t intervalMs, int32_t kind, const void* payload,
                            uint32_t payloadLength, int priority);
        bool SetBroadcastData(const void* payload, uint32_t payloadLength);
        bool ListenForBroadcasts(uint16_t port);
        void StopListeningForBroadcasts(bool wait);
        // The broadcast address of a host address by mode: 1 a.b.c.255,
        // 2 a.b.255.255, 3 a.255.255.255, any other 255.255.255.255.
        static uint32_t BroadcastAddressOf(uint32_t hostAddress, int mode);

        const SocketAddress& GetHostAddress() const { return hostAddress; }
        const Core::String& GetName() const { return sessionName; }
        const Core::String& GetPassword() const { return password; }
        bool HasPassword() const { return hasPassword; }

        void SetUserData(void* data) { userData.store(data); }
        void* GetUserData() const { return userData.load(); }

        // Delivers an event to its callback; frees a data event's frame
        // when the callback lets it go.
        static bool DispatchEvent(NetworkEvent& event);

    private:
        using EntryList = std::list<std::unique_ptr<SocketEntry>>;

        // Holds a use of an entry for one scope.
        class EntryUse
        {
        public:
            EntryUse(Marrow_Session& owner, SocketEntry* used) : session(owner), entry(used)
            {
                if (entry != nullptr)
                    entry->useCount.fetch_add(1);
            }
            ~EntryUse()
            {
                if (entry != nullptr)
                    session.ReleaseUse(*entry);
            }
            EntryUse(const EntryUse&) = delete;
            EntryUse& operator=(const EntryUse&) = delete;

        private:
            Marrow_Session& session;
            SocketEntry* entry;
        };

        bool Begin(const Core::String& name, const Core::String& password, bool hasPassword, SessionCallback callback,
                   int priority, bool threaded, uint32_t maxThreads, uint32_t idleMs, uint32_t workerIntervalMs,
                   const char* hostAddress);
        bool ResolveHost(const char* hostAddressOverride);
        // Takes the table lock while the session is started; false, and no
        // lock held, once it is not. Every entry that changes the tables or
        // the request lists goes through it, so that nothing is added after
        // the stop has cleared them.
        bool LockTable(bool forWriting);
        void UnlockTable() { threads.UnlockReadWrite(tableLock); }
        // A new keyed socket, reported created; the caller holds a use of it.
        SocketEntry* OpenKeyedSocket(int32_t key, int type, const SocketAddress& bindAddress, uint32_t modeFlags,
                                     uint32_t optionBits, bool* addressTaken = nullptr);
        // Ends a use; the last use of an entry the stop let go frees it.
        void ReleaseUse(SocketEntry& entry);
        // With the table lock held, at the stop: the entry leaves the
        // session's hands, and is freed now or by its last use.
        void LetGo(std::unique_ptr<SocketEntry> owned);
        void FreeOrphan(SocketEntry& entry);
        static SocketEntry* FindEntry(EntryList& list, int32_t key);
        // The keyed socket that holds the ticket, unless its close is asked for.
        SocketEntry* FindSocket(const EntryHandle& ticket);
        SocketEntry* FindSendTarget(const NetworkEvent& request, bool& waiting);
        SocketEntry* FindConnection(int32_t key, const SocketAddress& peer);
        bool ConnectNow(SocketEntry& entry, const SocketAddress& address);
        bool OpenEntry(SocketEntry& entry, const SocketAddress& bindAddress, bool& addressTaken);
        bool ApplyOptions(SocketEntry& entry);
        void DestroyEntry(SocketEntry& entry);
        NetworkEvent MakeEvent(int32_t kind, int32_t key, SocketEntry* entry, const SocketAddress& address);
        std::shared_ptr<std::atomic<bool>> QueueClose(SocketEntry& entry);
        bool RequestClose(EntryList& list, int32_t key, const SocketAddress* peer, bool wait);
        void CloseEntry(SocketEntry& entry);
        void StartAsStranger(SocketEntry& connection);
        size_t CountStrangers(int32_t key);
        SocketEntry* FindStalestStranger(int32_t key, const SocketEntry* spared = nullptr);
        void MakeRoomToAccept(SocketEntry& listener);
        bool SendFrame(int32_t key, int32_t kind, const void* payload, uint32_t payloadLength,
                       const SocketAddress& address, uint32_t* bytesSent, const EntryHandle& payer);
        bool SendOnConnection(SocketEntry& connection, int32_t kind, const void* payload, uint32_t payloadLength,
                              uint32_t* bytesSent, const EntryHandle& payer = EntryHandle());
        void FlushFromWorker(SocketEntry& connection);
        void CloseAllSockets();
        void UndoStart();
        void CloseWakeSignal();
        void StopBroadcast();

        // Worker, in Network_SessionWorker.cpp.
        struct WatchItem
        {
            SocketEntry* entry = nullptr;
            bool read = false;
            bool write = false;
            bool connect = false;  // watched for the end of its connect
        };
        static void WorkerThread(PAL::Thread* thread);
        void WorkerPass(std::vector<WatchItem>& watched, std::vector<PAL::PollEntry>& polls);
        // Ends the worker's wait: what the caller changed is for its next pass.
        void WakeWorker();
        void WatchPendingWrites(std::vector<WatchItem>& watched);
        double ExpireConnections(double now);
        // With the table lock held for writing: a connection ended with a
        // last word is shut for writes once the word has left and closed
        // when its time is up; the time to look at it again.
        double FollowLastWord(SocketEntry& entry, double now, double stallLimit);
        // Reads and drops what the peer of a connection ended with a last
        // word sends; closes it once the peer has closed its end.
        void DrainLastWord(SocketEntry& entry);
        double PrepareReads(std::vector<WatchItem>& watched, double wakeAt);
        void ProcessCloseRequests();
        void ProcessConnectRequests(std::vector<WatchItem>& watched);
        void ProcessSendRequests(std::vector<WatchItem>& watched);
        void AcceptConnection(SocketEntry& listener);
        double PrepareToRead(SocketEntry& entry, double now);
        // With the entry's receive mutex held.
        bool QueueWholeFrames(SocketEntry& entry);
        void ReadWatched(SocketEntry& entry);
        void HandleWritable(SocketEntry& entry);
        void HandleConnectEnd(SocketEntry& entry, bool failed);
        void HandleConnectFailure(SocketEntry& entry);
        void Queue(NetworkEvent& event);

        static void BroadcastThread(PAL::Thread* thread);

        PAL::ThreadManager threads;
        std::atomic<bool> started{false};
        // A start or a stop is under way.
        std::atomic<bool> changingState{false};
        bool hasPassword = false;
        std::atomic<bool> listening{false};
        uint32_t workerInterval = 1;
        int priority = 0;
        std::atomic<int> backlog{0};
        Core::String hostName;
        SocketAddress hostAddress;
        Core::String sessionName;
        Core::String password;
        EntryList sockets;
        EntryList connections;
        // Entries let go at a stop that a use still held.
        std::atomic<size_t> orphans{0};
        EventList closeRequests;
        EventList connectRequests;
        EventList sendRequests;
        PAL::Thread* worker = nullptr;
        // The worker waits on it beside its sockets. It and the table lock
        // live from the first start to the session's end, so that a thread
        // still at work in an entry when the session stops finds them.
        int wakeSignal = -1;
        std::atomic<bool> workerEnded{true};
        std::atomic<uint64_t> workerPasses{0};
        // Both under the table lock.
        PAL::Thread* broadcastThread = nullptr;
        std::unique_ptr<Marrow_Broadcast_Data> broadcast;
        PAL::ReadWriteLock* tableLock = nullptr;
        SessionCallback callback = nullptr;
        // Under the table lock; the worker takes the request kind along for
        // its reads outside it.
        StrangerLimits strangerLimits;
        int32_t requestKind = -1;
        std::atomic<double> stalledReaderMs{StalledReaderMs};
        EventDispatcher dispatcher;
        std::atomic<int> deliveries{0};
        std::atomic<void*> userData{nullptr};
    };
}
