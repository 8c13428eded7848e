#pragma once

// The game's network layer: one server and its clients over a network
// session. The server owns the level and the networked objects and sends
// their state; clients send their keyboard and mouse. Every event the game
// should hear of reaches the game's callback as a NetMessage. At most one
// layer is active at a time; everything runs on the game's thread.

#include "Core_ScriptFaces.h"
#include "Core_String.h"
#include "Network_Address.h"
#include "Network_Frame.h"
#include "Network_MarrowPlayer.h"
#include "Network_Manager.h"
#include "Network_MessageParts.h"
#include "Network_Messages.h"
#include "Network_NetMessage.h"
#include "Network_NetObjectID.h"
#include "Network_NetworkFile.h"
#include "Network_World.h"

#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <vector>

struct lua_State;

namespace Marrowgate
{
    class GameObject;

    class MarrowNet
    {
    public:
        MarrowNet();
        virtual ~MarrowNet();
        MarrowNet(const MarrowNet&) = delete;
        MarrowNet& operator=(const MarrowNet&) = delete;

        virtual void* GetScript() const { return nullptr; }
        // A userdata under "MarrowNet", holding nothing once the layer is
        // gone.
        virtual void PushToScript(lua_State* state);
        const LuaBinding::FaceMark& GetFaceMark() const noexcept { return faceMark; }

        // Starts as server or client. The ports must lie in 1 to 65535
        // (the session port may be 0: any free port). False when a layer is
        // already active.
        bool Start(bool server, NetMessageCallback callback, const Core::String& sessionName,
                   const Core::String& password, int32_t windowMs, int32_t idleMs, int32_t sendRate,
                   int32_t broadcastPort, int32_t sessionPort);
        bool Host(const Core::String& playerName, int32_t maxPlayers, int32_t broadcastMode, float broadcastInterval);
        bool Join(const Core::String& playerName, const Network::SocketAddress& server, const Core::String& password);
        bool Join(const Core::String& playerName, const MarrowBroadcast& session, const Core::String& password);
        virtual void Update(float dt);
        void ResetRemoteKeyboards(float dt);
        bool Shutdown();

        bool IsActive() const { return active == this; }
        static MarrowNet* GetActive() { return active; }
        bool IsServer() const { return IsActive() && server; }
        bool IsNetworkGame() const;
        bool IsHosting() const { return hosting; }

        // Settings: the game's identifier carried in adverts, the objects'
        // world, and the address that stands in for the machine's own.
        void SetNetworkId(const Core::String& id) { networkId = id; }
        const Core::String& GetNetworkId() const { return networkId; }
        // A new world: what the layer holds through the old one (prototypes
        // and networked objects) is let go first.
        void SetWorld(NetworkWorld* gameWorld);
        NetworkWorld* GetWorld() const { return world; }
        void SetHostAddress(const Core::String& address) { hostAddress = address; }

        // Sending: reliable by TCP, otherwise by UDP.
        bool SendToGroup(int32_t kind, const void* payload, uint32_t length, MarrowGroup* group, bool reliable);
        bool SendToPlayer(int32_t kind, const void* payload, uint32_t length, MarrowPlayer* player, bool reliable);

        // Players and groups.
        bool AddPlayer(MarrowPlayer* player);
        bool RemovePlayer(MarrowPlayer* player);
        bool SendPlayerListTo(MarrowPlayer* player);
        MarrowPlayer* FindPlayer(uint32_t playerId) const { return allPlayers->FindPlayer(playerId); }
        MarrowPlayer* FindPlayerByName(const Core::String& name) const { return allPlayers->FindPlayerByName(name); }
        MarrowGroup* FindGroup(uint32_t groupId, MarrowPlayer* owner = nullptr) const;
        MarrowGroup* FindGroupByName(const Core::String& name, MarrowPlayer* owner = nullptr) const;
        bool CreateGroup(MarrowGroup* group);
        bool DestroyGroup(MarrowGroup* group);
        MarrowGroup* GetAllPlayers() const { return allPlayers.Get(); }
        const std::vector<GroupPointer>& GetGroups() const { return groups; }
        MarrowPlayer* GetLocalPlayer() const { return localPlayer.Get(); }
        uint32_t NextGroupId() { return ++groupCounter; }

        bool SendTextToAll(bool reliable, const Core::String& text, bool echo);
        bool SendTextToGroup(bool reliable, const Core::String& text, MarrowGroup* group, bool echo);
        bool SendTextToPlayer(bool reliable, const Core::String& text, MarrowPlayer* player, bool echo);
        bool SendDataToGroup(bool reliable, int32_t value, const void* data, int32_t size, MarrowGroup* group);

        void SendPings();
        void AnswerPing();
        void SetPingTime(uint32_t playerId, double nowMs);

        // Networked objects.
        bool AddBaseNetObject(GameObject* object, const Core::String& networkName);
        GameObject* FindNetworkPrototype(const Core::String& networkName) const;
        GameObject* FindPrototypeOfClass(const Core::String& className) const;
        // Lets go of the prototypes registered so far; one a destructor
        // registers meanwhile stays registered.
        void ClearNetworkPrototypes();
        // False past MaxNetworkObjects, as for an object already announced.
        bool SendCreateObject(GameObject* object, uint32_t layerIndex, const NetObjectID* owner);
        bool SendRemoveObject(GameObject* object);
        // Sent even when no networked object exists (a count of 0): the
        // client that asked waits for it before it takes creations again.
        // It holds the objects held when it was asked for, less those a
        // record's NetworkSave removed meanwhile; what the records create
        // or remove is sent after it. One longer than MaxLongMessageBytes is
        // refused: the client is told so, with a line on the error output,
        // and let go. A request while the member's last full state is being
        // written or waits to be sent is answered by that one (sent from its
        // start again). A member's requests past FullStateRequestBurst, then
        // one every FullStateRequestIntervalMs, are not answered (one line,
        // once); the last of them is answered when its pace allows, so that
        // a member that switched levels quickly is not left without one.
        void SendFullState(MarrowPlayer* player);
        // A joined client asks for the full state (after each level switch)
        // and takes no creation or sync until it has arrived.
        bool RequestFullState();
        GameObject* FindNetworkObject(uint32_t ownerId, uint32_t objectId) const;
        bool AddNetworkObject(GameObject* object);
        bool RemoveNetworkObject(GameObject* object);
        // Queues every networked object's removal from its layer and lets go
        // of it, announcing nothing (a level's end); one a destructor
        // announces meanwhile stays held.
        void RemoveAllNetworkObjects();
        // True for an object the running network game holds as networked
        // (announced by this server, or a copy this client made). An object
        // that only keeps an identity from an earlier session is not.
        bool HoldsNetworkObject(GameObject* object) const;
        // Removes the player's networked objects through their layers (a
        // server announces each removal). The removals run the game's code:
        // an object it removes is not removed again, one it announces stays.
        void RemoveNetObjectsControlledBy(MarrowPlayer* player);
        size_t GetNetworkObjectCount() const { return networkObjects.size(); }
        // The record bytes a client's copies have read (each copy counts its
        // longest record), held to MaxCopyRecordBytes.
        size_t GetCopyRecordBytes() const { return copyRecordBytes; }
        // What a client holds of a long message from its host still under
        // way (dropped when its session ends and when its level switches).
        size_t GetLongMessageBytesHeld() const { return assembly.GetHeldBytes(); }
        // What a server holds for its members together: the messages its
        // outboxes hold, each once, whole until its last part has left
        // (the parts in flight included). Held to MaxHeldForMembers; what
        // each connection holds besides has its own bound (SendWatermark
        // and a part for object messages, Network::MaxOutgoingBytes).
        size_t GetHeldForMembers() const;

        // The game's level has ended (a switch, a restart): the prototypes
        // and networked objects of it are let go, and a server counts a new
        // level, whose number its level messages carry beside the name, so
        // that a client follows a restart under the same name too.
        void ForgetLevel();

        // Sessions found by their adverts.
        const std::vector<MarrowBroadcast>& GetFoundSessions() const { return foundSessions; }
        void AddFoundSession(const MarrowBroadcast& session);
        void AgeFoundSessions(float dt);
        bool ListenForSessions();
        bool UpdateBroadcastData();
        float GetBroadcastTimeOut() const { return broadcastTimeOut; }

        const Network::SocketAddress& GetServerAddress() const { return serverAddress; }
        Network::Marrow_Session* GetSession() const { return session; }
        uint32_t GetSendsThisFrame() const { return stateSendsThisFrame; }

        static bool ServerCallback(Network::NetworkEvent& event);
        static bool ClientCallback(Network::NetworkEvent& event);

        // While the layer is delivering events or telling the game (its
        // callback may call back in), Shutdown only records the request, and
        // a Start and Host that follow it wait with it: they are carried
        // out, in order, once the outermost call into the layer returns.
        bool IsTeardownPending() const { return teardownPending; }
        // True while a call into the layer that may tell the game is under
        // way: the game's hooks then run with the layer's own call below
        // them, and whatever frees the layer must wait for it to return.
        bool IsInCall() const { return callDepth > 0; }

        // Socket keys of the session.
        static constexpr int32_t BroadcastSenderKey = 0;
        static constexpr int32_t BroadcastListenerKey = 1;
        static constexpr int32_t ServerListenerKey = 2;
        static constexpr int32_t ClientTcpKey = 3;
        static constexpr int32_t ServerUdpKey = 4;
        static constexpr int32_t ClientUdpKey = 5;
        // Time a join waits for the server's answer.
        static constexpr uint32_t JoinTimeoutMs = 3000;
        // A host's listener and a joiner's connection each have a UDP twin
        // on their port. Where the system chose the port and another
        // socket holds the twin's, the pair is given back for a new one, up
        // to this many pairs in all.
        static constexpr int PortPairTries = 32;
        // What a connection that has not joined may hold on the server: its
        // frames are join requests (a password and a player record, well
        // under a kilobyte in any game). Such connections are held up to
        // this many per player of the session, whatever they sent.
        static constexpr uint32_t StrangerHoldBytes = 16 * 1024;
        static constexpr size_t StrangersPerPlayer = 8;
        static size_t StrangerBound(int32_t maxPlayers);
        // A refused joiner (one whose request does not parse included) has
        // nothing more to say: its connection is closed this long after its
        // answer, time for the answer to arrive.
        static constexpr uint32_t RefusalGraceMs = 250;
        // Groups one member may keep on the server, and the longest name
        // one may have.
        static constexpr size_t MaxGroupsPerMember = 256;
        static constexpr size_t MaxGroupNameLength = 255;
        // Players of one session: a host takes no more members than this
        // (whatever maximum its game asks for), and a client holds no more
        // players than this from its host's records, each record no longer
        // than a stranger's join request may be (StrangerHoldBytes).
        static constexpr size_t MaxSessionPlayers = 256;
        // Networked objects: a server announces no more than this at once,
        // and a client holds no more copies; their records (each copy's
        // longest, its creation's entry or a sync) total at most
        // MaxCopyRecordBytes on a client. A record past either is refused.
        static constexpr size_t MaxNetworkObjects = 4096;
        static constexpr size_t MaxCopyRecordBytes = 16u * 1024 * 1024;
        // A full state or a creation longer than a frame goes in parts of
        // MessagePartBytes (Network_MessageParts.h), and a client takes one
        // no longer than MaxLongMessageBytes: a count and the records its
        // copies may hold. A server announces no object whose entry is
        // longer than MaxCopyRecordBytes.
        static constexpr size_t MessagePartBytes = 256 * 1024;
        static constexpr size_t MaxLongMessageBytes = MaxCopyRecordBytes + sizeof(uint32_t);
        // A member's object messages (creations, removals, its full state)
        // wait in its outbox on the server while its connection holds
        // SendWatermark bytes or a message of it goes in parts, and leave
        // in order as the connection takes them. A member whose outbox
        // passes MaxOutboxBytes is not reading: it is let go.
        static constexpr size_t SendWatermark = Network::MaxFrameSize;
        static constexpr size_t MaxOutboxBytes = 2 * MaxLongMessageBytes;
        // What a server holds for all its members together (GetHeldForMembers).
        // As it adds to that (a message for its members, a member's full
        // state) past this, the member that holds most is let go (the one
        // whose outbox waited longest among equals; not the one whose full
        // state it writes), with a line on each side, until the rest is
        // within it.
        static constexpr size_t MaxHeldForMembers = 4 * MaxOutboxBytes;
        // A member's full-state requests a server answers: this many at
        // once, then one each interval.
        static constexpr double FullStateRequestBurst = 4.0;
        static constexpr double FullStateRequestIntervalMs = 250.0;
        // Syncs and level names go by datagram; one too long for a datagram
        // goes on a member's connection while that holds less than
        // SendWatermark and no outbox, and one longer than a frame is not
        // sent (a sync says so once for its object).
        static constexpr size_t MaxDatagramPayload = Network::MaxDatagramSize - Network::FrameHeaderSize;
        static constexpr size_t MaxFramePayload = Network::MaxFrameSize - Network::FrameHeaderSize;

    private:
        // Counts a call into the layer that may reach the game; the last one
        // out carries out what was deferred.
        class CallScope
        {
        public:
            explicit CallScope(MarrowNet& owner) : net(owner) { ++net.callDepth; }
            ~CallScope();
            CallScope(const CallScope&) = delete;
            CallScope& operator=(const CallScope&) = delete;

        private:
            MarrowNet& net;
        };
        struct DeferredStart
        {
            bool server = false;
            NetMessageCallback callback = nullptr;
            Core::String sessionName;
            Core::String password;
            int32_t windowMs = 0;
            int32_t idleMs = 0;
            int32_t sendRate = 0;
            int32_t broadcastPort = 0;
            int32_t sessionPort = 0;
        };
        struct DeferredHost
        {
            Core::String playerName;
            int32_t maxPlayers = 0;
            int32_t broadcastMode = 0;
            float broadcastInterval = 0.0f;
        };
        void RunDeferred();
        bool StartNow(const DeferredStart& start);
        bool HostNow(const DeferredHost& host);
        bool ShutdownNow();

        template <class Match>
        MarrowGroup* FindGroupWhere(Match matches, MarrowPlayer* owner) const;
        bool Tell(NetMessage* message);
        bool TellSession(int32_t kind);
        bool Send(int32_t kind, const void* payload, uint32_t length, const Network::SocketAddress& to, bool reliable);
        // Sends a member's message on to a group or a player, charged to
        // the member; false when it was not sent to everyone.
        bool Relay(int32_t kind, const Network::NetworkEvent& event, MarrowPlayer* sender, MarrowGroup* group,
                   MarrowPlayer* player);
        void SendState();
        // By datagram, or on the connection of each member it may go to;
        // false when the payload is longer than a frame.
        bool SendUnreliableToAll(int32_t kind, const void* payload, size_t length);
        void SendInput();
        void SendInputRecords(int32_t kind, const void* records, uint32_t size);
        void BuildAdvert(Network::PayloadWriter& writer);
        bool SendTextTo(bool reliable, const Core::String& text, uint32_t groupId, MarrowGroup* group,
                        MarrowPlayer* player, bool echo);
        bool OpenHostSockets(int32_t backlog);
        bool OpenJoinSockets(const Network::SocketAddress& serverTarget, Network::SocketAddress& local);
        void CloseJoinSockets();
        size_t CountGroupsOwnedBy(const MarrowPlayer* owner) const;
        bool MayKeepGroup(const Core::String& name, const MarrowPlayer* owner) const;
        void ForgetInGroups(const MarrowPlayer* player);
        void ClearPlayers();
        // Lets go of the prototypes and the networked objects, and of what
        // their destructors register meanwhile, the identities with them.
        void ReleaseObjects();
        void LetGoOfNetworkObjects();

        // Receiving, in Network_MarrowNetReceive.cpp.
        void OnServerEvent(Network::NetworkEvent& event);
        void OnClientEvent(Network::NetworkEvent& event);
        MarrowPlayer* SenderOf(const Network::NetworkEvent& event) const;
        bool IsFromServer(const Network::NetworkEvent& event) const;
        void OnJoinRequest(const Network::NetworkEvent& event);
        void AnswerJoin(const Network::SocketAddress& to, int32_t answer);
        void RefuseJoin(const Network::SocketAddress& to, int32_t answer);
        void EndJoin(const Network::SocketAddress& to);
        void OnJoinAnswer(const Network::NetworkEvent& event);
        void OnPlayerJoined(const Network::NetworkEvent& event);
        void OnPlayerLeft(const Network::NetworkEvent& event);
        void OnCreateGroup(const Network::NetworkEvent& event, MarrowPlayer* sender);
        void OnDestroyGroup(const Network::NetworkEvent& event, MarrowPlayer* sender);
        void OnRemoveObject(const Network::NetworkEvent& event, MarrowPlayer* sender);
        void OnText(const Network::NetworkEvent& event, MarrowPlayer* sender);
        void OnData(const Network::NetworkEvent& event, MarrowPlayer* sender);
        void OnAdvert(const Network::NetworkEvent& event);
        void OnLevelName(const Network::NetworkEvent& event);
        void OnPlayerInput(const Network::NetworkEvent& event, MarrowPlayer* sender);

        // Objects, in Network_MarrowNetObjects.cpp.
        void OnCreateObject(const void* payload, size_t length);
        void OnObjectSync(const Network::NetworkEvent& event);
        void OnFullState(const void* payload, size_t length);
        // A part of a long message, taken only from the host's connection.
        void OnMessagePart(const Network::NetworkEvent& event);
        void OnFullStateRefused(const Network::NetworkEvent& event);
        void OnLetGo(const Network::NetworkEvent& event);
        // One entry of a create or full-state message, read into a copy.
        enum class EntryRead
        {
            Made,        // a copy was made and held
            Refused,     // read whole but not taken: the next entry follows it
            Unreadable,  // what follows cannot be found
            Full,        // not read: the copies' count is at its bound
        };
        EntryRead CreateCopy(NetworkFile& file);
        void WriteObjectEntry(NetworkFile& file, GameObject* object, uint32_t layerIndex);
        void DropNetworkObject(GameObject* object);
        // Says once on the error output that the copies' bounds refuse the
        // host's objects, until a copy has left.
        void ReportCopyBoundFull();
        struct HeldObject
        {
            GameObject* object = nullptr;
            size_t recordBytes = 0;  // a client's copy: its longest record
            bool longSyncSaid = false;  // a server's: its sync was refused aloud
        };
        // The networked objects as listed now, for a walk to hold, and
        // whether one of them is listed still: without a search while no
        // change has been counted since the walk began (changesAtStart).
        std::vector<GameObject*> ListedObjects() const;
        bool IsListedStill(GameObject* object, uint64_t changesAtStart) const;
        std::vector<HeldObject>::iterator FindHeld(GameObject* object);
        std::vector<HeldObject>::const_iterator FindHeld(GameObject* object) const;
        // Forgets a held object (the list's reference is released).
        void Forget(std::vector<HeldObject>::iterator held);
        void SayLongSync(GameObject* object, size_t length);
        void RefuseFullState(const MarrowPlayer& member, size_t objectCount);
        // Counts a change to what a full state would hold: one written
        // before it is not sent again.
        void NoteObjectsChanged() { ++objectChanges; }

        // A server's outboxes, in Network_MarrowNetOutbox.cpp.
        using SharedPayload = std::shared_ptr<const std::vector<uint8_t>>;
        struct HeldMessage
        {
            int32_t kind = 0;
            SharedPayload payload;
            size_t sent = 0;  // bytes of it sent so far
        };
        struct Outbox
        {
            uint32_t playerId = 0;
            Network::SocketAddress address;
            std::deque<HeldMessage> messages;
            size_t bytes = 0;  // not sent yet
            // The member's full state is being written: what is made
            // meanwhile waits behind it, unsent.
            bool holding = false;
        };
        // The bytes copied into them count in payloadBytes until the last
        // holder lets them go.
        SharedPayload MakePayload(const void* bytes, size_t length);
        SharedPayload MakePayload(std::vector<uint8_t>&& bytes);
        // Sends an object message to every member, or holds it back for
        // those it must wait for; shared is made once, when one must.
        void SendObjectMessageToAll(int32_t kind, const void* payload, size_t length);
        void SendObjectMessage(const MarrowPlayer& member, int32_t kind, const void* payload, size_t length,
                               SharedPayload& shared);
        bool MayGoNow(const MarrowPlayer& member, size_t length);
        Outbox* FindOutbox(uint32_t playerId);
        const Outbox* FindOutbox(uint32_t playerId) const;
        Outbox& OpenOutbox(const MarrowPlayer& member);
        void DropOutbox(uint32_t playerId);
        // Lets the member go when its outbox passes its bound; else sends
        // what its connection takes. False when the member's outbox is gone.
        bool AfterQueued(const MarrowPlayer& member);
        // Sends what the member's connection takes; false when the
        // connection is gone (its close lets the member go).
        bool PumpOutbox(Outbox& box);
        void PumpOutboxes();

        // A full state, in Network_MarrowNetFullState.cpp.
        bool TakesFullStateRequest(uint32_t playerId);
        void AnswerWaitingRequests();
        void ForgetPace(uint32_t playerId);
        bool AnswersWithStateUnderWay(uint32_t playerId);
        // The full state written for another member in this frame, when no
        // object changed since.
        SharedPayload ReusableFullState(size_t& objectCount) const;
        // Null when it is longer than a member takes.
        SharedPayload WriteFullState(size_t& objectCount);
        void HoldMessagesFor(const MarrowPlayer& member);
        void PutFullStateFirst(const MarrowPlayer& member, const SharedPayload& state);

        // Letting members go, in Network_MarrowNetLetGo.cpp. The member is
        // told why by the last thing its connection carries, takes no more
        // messages, and leaves the session at the server's next frame.
        void LetGo(const MarrowPlayer& member, int32_t kind, const void* payload, uint32_t length);
        void LetGo(const MarrowPlayer& member, LetGoReason reason, size_t heldBytes);
        bool IsLetGo(uint32_t playerId) const;
        void RemoveLetGoMembers();
        // Checked as the server adds to what it holds; the member served
        // (one whose full state was just written) is not let go for it.
        void KeepWithinMemberBound(uint32_t servedId = 0);
        // The member, neither let go yet nor the one served, whose outbox
        // holds most unsent; null when none holds anything.
        const MarrowPlayer* MemberHoldingMost(uint32_t servedId, size_t& heldBytes);
        // Refuses a join or a hosting asked while the layer's shutdown or
        // restart waits, or while this game's session ends, with a line.
        bool RefusesSessionRequest(const char* request) const;

        static MarrowNet* active;

        Network::Marrow_Network_Manager manager;
        Network::Marrow_Session* session = nullptr;
        NetMessageCallback callback = nullptr;
        NetworkWorld* world = nullptr;
        uint32_t idleTime = 3;
        uint32_t window = 5;
        bool server = false;
        bool hosting = false;
        bool joined = false;
        uint16_t broadcastPort = 3000;
        uint16_t sessionPort = 0;
        int32_t broadcastMode = 1;
        float broadcastInterval = 0.25f;
        int32_t maxPlayers = 0;
        int32_t sendRate = 1;
        float sendInterval = 0.0f;
        float sendTimer = 0.0f;
        uint32_t stateSendsThisFrame = 0;
        Network::PayloadWriter scratch;
        std::vector<MarrowBroadcast> foundSessions;
        float broadcastTimeOut = 0.5f;
        GroupPointer allPlayers;
        std::vector<GroupPointer> groups;
        PlayerPointer localPlayer;
        Network::SocketAddress serverAddress;
        std::vector<HeldObject> networkObjects;  // held through the world
        // Declared before the outboxes, whose payloads count in it.
        std::shared_ptr<size_t> payloadBytes = std::make_shared<size_t>(0);
        std::vector<Outbox> outboxes;
        std::vector<uint32_t> letGo;
        struct RequestPace
        {
            uint32_t playerId = 0;
            double tokens = FullStateRequestBurst;
            double at = 0.0;  // engine clock, ms
            bool pastSaid = false;
            // A request past the pace waits for it (those after it fold in).
            bool waiting = false;
        };
        std::vector<RequestPace> requestPaces;
        struct WrittenState
        {
            SharedPayload payload;
            size_t objectCount = 0;
            uint64_t update = 0;
            uint64_t objectChanges = 0;
            uint32_t level = 0;
        };
        WrittenState lastFullState;
        uint64_t updates = 0;
        uint64_t objectChanges = 0;
        // A session's end is under way (the game hears its players leave).
        bool endingSession = false;
        Network::PayloadWriter partScratch;
        // A client's long message under way from its host.
        MessageAssembly assembly{{WireFullState, WireCreateObject}, MaxLongMessageBytes};
        size_t copyRecordBytes = 0;
        bool copyBoundReported = false;
        // The server's count of the levels it started; on a client, the
        // one it last followed (none before its first level message).
        uint32_t levelNumber = 0;
        std::optional<uint32_t> followedLevel;
        std::vector<GameObject*> prototypes;
        std::vector<Core::String> prototypeNames;
        Core::String networkId;
        Core::String hostAddress;
        struct PingRecord
        {
            uint32_t playerId = 0;
            double sendTime = 0.0;
        };
        std::vector<PingRecord> pings;
        uint32_t playerCounter = 0;
        uint32_t groupCounter = AllPlayersGroupId;
        uint32_t objectCounter = 0;
        int32_t joinAnswer = 0;
        bool joinAnswered = false;
        int callDepth = 0;
        bool teardownPending = false;
        bool runningDeferred = false;
        std::optional<DeferredStart> deferredStart;
        std::optional<DeferredHost> deferredHost;
        LuaBinding::FaceMark faceMark;
    };
}
