/*
 * Runs one multiplayer session as its server or as a client: starting it, hosting or joining, the
 * work of each frame, and shutdown. The game calls Update, which delivers the session's events and
 * sends world state from the host or input from a client. Those events can run game code that asks
 * for a shutdown or a new start, so a CallScope marks each such stretch and RunDeferred carries
 * out the request when the outermost one ends. Outgoing payloads are mostly built in the shared
 * scratch writer, which has to be sent before another message is built in it.
 */
#include "Network_HeldObjects.h"
#include "Network_MarrowNet.h"

#include "Core_Clock.h"
#include "Core_ScriptBinding.h"

#include <algorithm>
#include <cmath>

namespace Marrowgate
{
    // The layer that owns the running session. StartNow refuses while it is set, so a second layer
    // cannot start beside the first.
    MarrowNet* MarrowNet::active = nullptr;

    MarrowNet::MarrowNet() : allPlayers(new MarrowGroup("All_Players", AllPlayersGroupId))
    {
        manager.Startup();
    }

    MarrowNet::~MarrowNet()
    {
        // Nothing asked for during the last shutdown starts again.
        runningDeferred = true;
        Shutdown();
        // Prototypes a script registered while no session ran are held too.
        ReleaseObjects();
        // Players go before the groups, because ClearPlayers still takes each player out of the
        // groups.
        ClearPlayers();
        groups.clear();
        foundSessions.clear();
        if (active == this)
            active = nullptr;
    }

    void MarrowNet::PushToScript(lua_State* state)
    {
        LuaBinding::PushObject(state, this, "MarrowNet");
    }

    void MarrowNet::SetWorld(NetworkWorld* gameWorld)
    {
        if (gameWorld == world)
            return;
        // Has to run before the assignment: afterwards the layer has no pointer left to the world
        // the objects were held through.
        ReleaseObjects();
        world = gameWorld;
    }

    bool MarrowNet::IsNetworkGame() const
    {
        // A session alone is not enough: a server counts only once it hosts, a client only once
        // the host has let it in.
        return IsActive() && localPlayer && (server ? hosting : joined);
    }

    // The message lives as long as the callback holds it.
    bool MarrowNet::Tell(NetMessage* message)
    {
        // Taking hold first also frees the message when no callback is set; the result is then
        // false.
        Core::SmartPtr<NetMessage> held(message);
        return callback != nullptr && callback(message);
    }

    bool MarrowNet::TellSession(int32_t kind)
    {
        return Tell(new NetSessionMessage(kind, serverAddress));
    }

    // ------------------------------------------------------ deferred calls

    MarrowNet::CallScope::~CallScope()
    {
        // Only the outermost scope acts. With a call inside a call the depth goes from 2 to 1 and
        // nothing happens; at 0 no caller further up still uses the session, and the waiting
        // requests run.
        if (--net.callDepth == 0)
            net.RunDeferred();
    }

    void MarrowNet::RunDeferred()
    {
        // ShutdownNow and HostNow open scopes of their own, whose ends lead back here. The flag
        // turns those inner calls away, and the loop below picks up whatever they queued.
        if (runningDeferred)
            return;
        runningDeferred = true;
        // A teardown goes before a start, since StartNow refuses while a session is active. The
        // loop repeats because the game's callback may queue further requests during either step.
        while (teardownPending || deferredStart)
        {
            if (teardownPending)
            {
                teardownPending = false;
                // The request may have been made while a shutdown was already under way; by now
                // there is no session left to end, and it is dropped.
                if (IsActive())
                    ShutdownNow();
                continue;
            }
            // Both requests are copied and cleared before they run, so that one queued by the game
            // meanwhile is kept for the next round and not wiped. If the start fails, the host
            // request that went with it is dropped.
            const DeferredStart start = *deferredStart;
            const std::optional<DeferredHost> host = deferredHost;
            deferredStart.reset();
            deferredHost.reset();
            if (StartNow(start) && host)
                HostNow(*host);
        }
        runningDeferred = false;
    }

    // --------------------------------------------------------------- start

    bool MarrowNet::Start(bool asServer, NetMessageCallback gameCallback, const Core::String& sessionName,
                          const Core::String& password, int32_t windowMs, int32_t idleMs, int32_t rate,
                          int32_t broadcastPortValue, int32_t sessionPortValue)
    {
        // A port outside the valid range is refused, not replaced by a random one.
        if (broadcastPortValue < 1 || broadcastPortValue > 65535 || !Network::IsValidPort(sessionPortValue))
            return false;
        // True from the deferred path only means that the start is queued; whether it succeeds
        // later is not reported to this caller. One start can wait at a time, and a second is
        // refused.
        const DeferredStart start{asServer, gameCallback, sessionName, password, windowMs, idleMs, rate,
                                  broadcastPortValue, sessionPortValue};
        // A new start asked for after a deferred shutdown follows it.
        if (teardownPending && IsActive())
        {
            if (deferredStart)
                return false;
            deferredStart = start;
            return true;
        }
        return StartNow(start);
    }

    bool MarrowNet::StartNow(const DeferredStart& start)
    {
        if (active != nullptr)
            return false;
        const bool asServer = start.server;
        // Set before the session exists, so each failure below has to clear it again or no later
        // start would get past the check above.
        active = this;
        // Only a server binds to the machine's own address; a client's
        // sockets take any address, so its start does not hang on the
        // machine's name resolving.
        const char* host = !hostAddress.empty() ? hostAddress.c_str() : (asServer ? nullptr : "0.0.0.0");
        Network::SessionCallback sessionCallback = asServer ? &ServerCallback : &ClientCallback;
        const Core::String name = asServer ? start.sessionName : Core::String();
        const Core::String secret = asServer ? start.password : Core::String();
        // Asks for a session without dispatch threads: its events wait until Update or Join
        // fetches them, so the callbacks run in the thread that calls those. A client passes an
        // empty name and password, and an empty password counts as none.
        session = manager.CreateSession(name, secret, !secret.empty(), sessionCallback, 0, false, 0, 0, 1, host);
        if (session == nullptr)
        {
            active = nullptr;
            return false;
        }
        callback = start.callback;
        // Negative times become 0 before the cast, which would otherwise turn -1 into a wait of
        // about 49 days.
        window = static_cast<uint32_t>(std::max(start.windowMs, 0));
        idleTime = static_cast<uint32_t>(std::max(start.idleMs, 0));
        server = asServer;
        broadcastPort = static_cast<uint16_t>(start.broadcastPort);
        sessionPort = static_cast<uint16_t>(start.sessionPort);
        // A layer can be started again after a shutdown, so what the last session left in the
        // counters and flags is cleared here.
        hosting = joined = false;
        playerCounter = objectCounter = levelNumber = 0;
        followedLevel.reset();
        // Only a client listens for adverts. Without that it could find no host, so the session
        // just created is taken down again and the start fails.
        if (!asServer && !ListenForSessions())
        {
            manager.DestroySession(session);
            session = nullptr;
            active = nullptr;
            return false;
        }
        sendRate = std::max(start.sendRate, 1);
        // A rate of 20 gives 0.05 seconds between sends. Zero and negative rates were raised to 1,
        // which also keeps this from dividing by zero.
        sendInterval = 1.0f / static_cast<float>(sendRate);
        sendTimer = 0.0f;
        return true;
    }

    // ---------------------------------------------------------------- host

    void MarrowNet::BuildAdvert(Network::PayloadWriter& writer)
    {
        AdvertMessage advert;
        advert.address = serverAddress;
        advert.maxPlayers = static_cast<uint32_t>(std::max(maxPlayers, 0));
        // HostNow builds the first advert before it adds the host's own player; the lower bound of
        // 1 counts that player already.
        advert.players = static_cast<uint32_t>(std::max<size_t>(allPlayers->GetMembers().size(), 1));
        advert.passwordProtected = session->HasPassword() ? 1 : 0;
        advert.hostName = session->GetName();
        advert.networkId = networkId;
        writer.Clear();
        WriteAdvert(writer, advert);
    }

    size_t MarrowNet::StrangerBound(int32_t maxPlayerCount)
    {
        // The bound grows with the size of the game, and a count of 0 or less is treated as one
        // player.
        return StrangersPerPlayer * static_cast<size_t>(std::max(maxPlayerCount, 1));
    }

    bool MarrowNet::Host(const Core::String& playerName, int32_t maxPlayerCount, int32_t mode, float interval)
    {
        const DeferredHost host{playerName, maxPlayerCount, mode, interval};
        // While a start waits there is no new session to host on yet, so the request is attached
        // to that start and runs right after it. It is taken only for a server start that has no
        // host request so far; true then means queued.
        if (deferredStart)
        {
            if (deferredHost || !deferredStart->server || maxPlayerCount < 1)
                return false;
            deferredHost = host;
            return true;
        }
        return HostNow(host);
    }

    bool MarrowNet::HostNow(const DeferredHost& host)
    {
        if (RefusesSessionRequest("hosting"))
            return false;
        if (!IsActive() || !server || hosting || host.maxPlayers < 1)
            return false;
        CallScope scope(*this);
        const int32_t playerBound = std::min(host.maxPlayers, static_cast<int32_t>(MaxSessionPlayers));
        // The limits are set before the listener opens, so that they already hold for the first
        // connection.
        session->SetStrangerLimits({StrangerHoldBytes, StrangerBound(playerBound), WireJoinRequest});
        if (!OpenHostSockets(playerBound))
            return false;
        // BuildAdvert reads maxPlayers, and OpenHostSockets has filled in serverAddress; both have
        // to be in place before the advert is built.
        maxPlayers = playerBound;
        broadcastMode = host.broadcastMode;
        broadcastInterval = host.broadcastInterval;
        BuildAdvert(scratch);
        // The interval comes in seconds: 0.25 becomes 250 ms, and a negative one becomes 0.
        const uint32_t intervalMs =
            static_cast<uint32_t>(std::lround(std::max(host.broadcastInterval, 0.0f) * 1000.0f));
        if (!session->StartBroadcast(broadcastPort, host.broadcastMode, intervalMs, WireAdvert, scratch.GetData(),
                                     scratch.GetSize(), 0))
        {
            // Without adverts hosting fails as a whole, so both sockets are closed and Host can be
            // tried again on the same session.
            session->StopListening(true);
            session->CloseSocket(ServerUdpKey, true);
            return false;
        }
        // The game hears of this before hosting is set, so a group or player message it sends from
        // the callback is refused. A shutdown it asks for there waits for the scope above, and the
        // session stays valid for the lines below.
        TellSession(NetSessionHosted);
        hosting = true;
        // The counter starts at 0 with each session, so the host's player gets id 1 when it is the
        // first to be numbered.
        PlayerPointer player(new MarrowPlayer(host.playerName, ++playerCounter));
        player->local = true;
        player->host = true;
        player->address = serverAddress;
        localPlayer = player;
        AddPlayer(player.Get());
        return true;
    }

    // The listener and its UDP twin, on one port: the session port, or
    // one the system chooses when that is 0. Only a chosen port is given
    // back when its twin's is held.
    bool MarrowNet::OpenHostSockets(int32_t backlog)
    {
        Network::SocketAddress bindAddress = session->GetHostAddress();
        // Ports are stored in network byte order within the address.
        bindAddress.address.port = PAL::HostToNetwork16(sessionPort);
        for (int tries = 0; tries < PortPairTries; ++tries)
        {
            if (!session->StartListening(bindAddress, backlog))
                return false;
            bool twinTaken = false;
            // Reads back the address really bound, as the system may have picked the port. The UDP
            // socket is then asked for on that same port.
            if (session->GetSocketAddress(ServerListenerKey, serverAddress) &&
                session->CreateSocket(ServerUdpKey, Network::UdpSocket, serverAddress, Network::ModeWatched,
                                      Network::OptionNonBlocking, &twinTaken) != nullptr)
                return true;
            // With sessionPort 0, a listener on port 50000 whose UDP twin is held elsewhere is
            // closed, and the next try gets another port. With a fixed port another try would meet
            // the same conflict, so it fails at once.
            session->StopListening(true);
            if (!twinTaken || sessionPort != 0)
                return false;
        }
        return false;
    }

    // ---------------------------------------------------------------- join

    // The connection to the host and its UDP twin on the connection's local
    // port, which the host's datagrams go to; the system chooses the port.
    bool MarrowNet::OpenJoinSockets(const Network::SocketAddress& serverTarget, Network::SocketAddress& local)
    {
        for (int tries = 0; tries < PortPairTries; ++tries)
        {
            if (session->CreateSocket(ClientTcpKey, Network::TcpSocket, Network::SocketAddress(), 0, 0) == nullptr)
                return false;
            bool twinTaken = false;
            // The order matters: the local port is known only after the connection is made, and
            // the UDP socket needs it. A failed connect leaves twinTaken false and ends the tries.
            if (session->Connect(ClientTcpKey, serverTarget) && session->GetSocketAddress(ClientTcpKey, local) &&
                session->CreateSocket(ClientUdpKey, Network::UdpSocket, local, Network::ModeWatched,
                                      Network::OptionNonBlocking, &twinTaken) != nullptr)
                return true;
            CloseJoinSockets();
            if (!twinTaken)
                return false;
        }
        return false;
    }

    void MarrowNet::CloseJoinSockets()
    {
        session->CloseSocket(ClientTcpKey, true);
        session->CloseSocket(ClientUdpKey, true);
    }

    bool MarrowNet::Join(const Core::String& playerName, const MarrowBroadcast& found, const Core::String& password)
    {
        return Join(playerName, found.address, password);
    }

    bool MarrowNet::Join(const Core::String& playerName, const Network::SocketAddress& serverTarget,
                         const Core::String& password)
    {
        if (!IsActive() || server || RefusesSessionRequest("a join") || joined)
            return false;
        // The events handled in the wait below can run game code. Under this scope a shutdown
        // asked for there is put off, so the session is not deleted while the loop uses it.
        CallScope scope(*this);
        Network::SocketAddress local;
        if (!OpenJoinSockets(serverTarget, local))
            return false;
        // The player starts with id 0 and is listed before the request goes out, so it is already
        // there when the answer is handled.
        PlayerPointer player(new MarrowPlayer(playerName, 0));
        player->local = true;
        player->address = local;
        localPlayer = player;
        AddPlayer(player.Get());
        serverAddress = serverTarget;
        serverAddress.UpdateText();

        scratch.Clear();
        WriteJoinRequest(scratch, password, *player);
        // Cleared before the request is sent, so that an answer to an earlier attempt does not end
        // this wait.
        joinAnswered = false;
        assembly.Clear();
        bool sent = session->Send(ClientTcpKey, WireJoinRequest, scratch.GetData(), scratch.GetSize(), serverAddress);
        // Wait for the answer, within a time limit; player records that come
        // with it are applied as well.
        const double deadline = Core::GetTime() + JoinTimeoutMs;
        // Four things end the wait: a failed send, an answer, the loss of the connection, or the
        // deadline.
        while (sent && !joinAnswered && session->HasSocket(ClientTcpKey))
        {
            const double left = deadline - Core::GetTime();
            if (left <= 0.0)
                break;
            Network::EventList events;
            // The cast drops the fraction and the 1 makes up for it: with 0.4 left the wait is 1,
            // where 0 would make the loop spin.
            session->Receive(ClientTcpKey, events, static_cast<uint32_t>(left) + 1);
            session->DispatchEventList(events);
        }
        // An answer is not yet a yes: joinAnswered only ends the wait, and joined decides whether
        // the attempt succeeded.
        if (joined)
        {
            // Up to here this loop received from the connection itself. From now on it is watched
            // like its UDP twin, and Update collects its events.
            session->SetSocketMode(ClientTcpKey, Network::ModeWatched);
            TellSession(NetSessionJoined);
            return true;
        }
        // Undoes the attempt but leaves the session running, so another Join can follow. The id is
        // read now, as the player may no longer have the 0 it began with.
        allPlayers->RemovePlayer(player->id);
        localPlayer = nullptr;
        CloseJoinSockets();
        return false;
    }

    // -------------------------------------------------------------- update

    void MarrowNet::Update(float dt)
    {
        // These are reset before the check for a session, so they also move on in frames without
        // one.
        stateSendsThisFrame = 0;
        ++updates;
        lastFullState = WrittenState();
        if (!IsActive())
            return;
        // A step that is no time (not a number, or negative) counts as none:
        // it would hold the send timer and the adverts' ages for good.
        if (!(dt >= 0.0f))
            dt = 0.0f;
        CallScope scope(*this);
        sendTimer += dt;
        AgeFoundSessions(dt);
        // One send per call at most, with little carried over. At an interval of 0.05, a step of
        // 0.3 sends and leaves 0.25; a next step of 0.02 makes 0.27, sends, and is cut to 0.02. A
        // long frame is thus not followed by a burst of late sends.
        const bool sendNow = sendTimer >= sendInterval;
        if (sendNow)
            sendTimer = std::min(sendTimer - sendInterval, dt);
        if (server)
        {
            if (hosting)
            {
                SendPings();
                UpdateBroadcastData();
            }
            session->ProcessEvents(window, idleTime, nullptr, nullptr);
            // Delivering events can end hosting or the session, so both are checked again before
            // the work that depends on them.
            if (IsActive() && hosting)
            {
                // Outboxes are pumped before SendState because a long sync skips a member whose
                // outbox still holds messages; one emptied here can take this frame's sync.
                PumpOutboxes();
                AnswerWaitingRequests();
                RemoveLetGoMembers();
            }
            if (sendNow && IsActive() && hosting)
                SendState();
            return;
        }
        // A client sends its input before it handles events, the reverse of the server, which
        // sends state that already reflects the input just received.
        if (sendNow && localPlayer && joined)
            SendInput();
        if (IsActive())
            session->ProcessEvents(window, idleTime, nullptr, nullptr);
    }

    void MarrowNet::SendState()
    {
        ++stateSendsThisFrame;
        if (world == nullptr)
            return;
        scratch.Clear();
        // The level name goes out with each state send and ahead of the objects; it travels by
        // datagram, so a lost one is made good by the next.
        WriteLevelName(scratch, world->GetLevelName(), levelNumber);
        SendUnreliableToAll(WireLevelName, scratch.GetData(), scratch.GetSize());
        // An object's sync is the game's code, which may remove networked
        // objects, announce new ones or clear the list: the objects listed now
        // are held through it, one removed since is not synced, and one
        // announced since is synced from the next send on.
        const HeldObjects listed(*world, ListedObjects());
        // Taken before the first sync runs, so that IsListedStill can tell whether the list has
        // changed since the walk began.
        const uint64_t changesAtStart = objectChanges;
        for (GameObject* object : listed.objects)
        {
            // A sync may have given the layer another world. The remaining objects belong to the
            // old one, so the walk ends; the held copy still releases them through the world it
            // was made with.
            if (world != &listed.world)
                return;
            if (!IsListedStill(object, changesAtStart))
                continue;
            const NetObjectID* owner = world->GetNetworkOwner(object);
            if (owner == nullptr)
                continue;
            NetworkFile file;
            // A record starts with the number of networked objects at this moment, the owner's id
            // and the object's id; what the object writes itself follows.
            file.WriteValue(static_cast<uint32_t>(networkObjects.size()));
            file.WriteValue(owner->ownerId);
            file.WriteValue(owner->objectId);
            world->WriteSync(object, file);
            if (!SendUnreliableToAll(WireObjectSync, file.GetData(), file.GetSize()))
                SayLongSync(object, file.GetSize());
        }
    }

    // A member whose outbox holds messages takes no sync before them, and
    // one whose connection is full misses this one as it would a datagram.
    bool MarrowNet::SendUnreliableToAll(int32_t kind, const void* payload, size_t length)
    {
        // A payload that fits a datagram goes by UDP. A longer one, up to the frame limit, takes
        // the reliable connection of each remote member instead. False means only that it is too
        // long for either; failed sends are not reported.
        if (length <= MaxDatagramPayload)
        {
            SendToGroup(kind, payload, static_cast<uint32_t>(length), nullptr, false);
            return true;
        }
        if (length > MaxFramePayload)
            return false;
        for (const PlayerPointer& member : allPlayers->GetPlayers())
        {
            if (!member->local && FindOutbox(member->id) == nullptr && MayGoNow(*member, length))
                Send(kind, payload, static_cast<uint32_t>(length), member->address, true);
        }
        return true;
    }

    void MarrowNet::SendInputRecords(int32_t kind, const void* records, uint32_t size)
    {
        if (records == nullptr || size == 0)
            return;
        scratch.Clear();
        // The player's id leads the records, so the host can tell whose input they are.
        scratch.Write(localPlayer->id);
        scratch.WriteBytes(records, size);
        // Naming no player works because a client sends to the host whatever the target; on a host
        // the same call would be refused.
        SendToPlayer(kind, scratch.GetData(), scratch.GetSize(), nullptr, false);
    }

    // Keys only while one is held; the mouse in every send interval.
    void MarrowNet::SendInput()
    {
        const void* records = nullptr;
        uint32_t size = 0;
        Input::Keyboard* keyboard = Input::GetKeyboard();
        if (keyboard != nullptr && keyboard->AnyKey())
        {
            keyboard->GetKeyRecords(records, size);
            SendInputRecords(WireKeyboard, records, size);
        }
        if (Input::Mouse* mouse = Input::GetMouse())
        {
            mouse->GetStateRecord(records, size);
            SendInputRecords(WireMouse, records, size);
        }
    }

    void MarrowNet::ResetRemoteKeyboards(float)
    {
        if (!IsActive() || !server)
            return;
        for (const PlayerPointer& member : allPlayers->GetMembers())
        {
            // The local member's keyboard is left alone; only those standing in for remote players
            // are reset.
            if (member->local || !member->keyboard)
                continue;
            member->keyboard->Reset();
            member->keyboard->ClearResetWait();
        }
    }

    // ------------------------------------------------------------ shutdown

    void MarrowNet::ClearPlayers()
    {
        // Has to come before the list is cleared, as it is this list that says whom to take out of
        // the other groups.
        for (const PlayerPointer& member : allPlayers->GetPlayers())
            ForgetInGroups(member.Get());
        allPlayers->Clear();
        localPlayer = nullptr;
    }

    bool MarrowNet::Shutdown()
    {
        if (!IsActive())
            return false;
        // Ending the session here would delete it under a caller further up, such as Update in the
        // middle of delivery. True then means that the shutdown follows when the outermost scope
        // ends.
        if (IsInCall())
        {
            teardownPending = true;
            return true;
        }
        return ShutdownNow();
    }

    bool MarrowNet::ShutdownNow()
    {
        // The scope ends after active has been cleared, so a start queued during the shutdown
        // finds the layer free when it runs.
        CallScope scope(*this);
        ReleaseObjects();
        outboxes.clear();
        letGo.clear();
        requestPaces.clear();
        lastFullState = WrittenState();
        assembly.Clear();
        // Stopping the session reports the closes of its sockets, which end
        // hosting or the joined session while the layer is still active.
        manager.DestroySession(session);
        session = nullptr;
        // Cleared only after the session is gone, since the handling of the closes reported above
        // looks at these flags.
        hosting = joined = false;
        ClearPlayers();
        groups.clear();
        pings.clear();
        active = nullptr;
        return true;
    }

    // -------------------------------------------------------------- sending

    bool MarrowNet::Send(int32_t kind, const void* payload, uint32_t length, const Network::SocketAddress& to,
                         bool reliable)
    {
        // A server's reliable traffic goes by the listener's key, and the address selects the
        // member's connection. A client has a single connection and a single UDP socket.
        int32_t key = 0;
        if (server)
            key = reliable ? ServerListenerKey : ServerUdpKey;
        else
            key = reliable ? ClientTcpKey : ClientUdpKey;
        return session->Send(key, kind, payload, length, to);
    }

    // The sender pays for what it makes the host send on: its relays count
    // against its own allowance, and past it its connection is not read
    // until they are written, so a sender faster than its readers is slowed
    // and they are not. A message that came by UDP cannot be slowed so; past
    // the allowance it is not sent on, as an unreliable message may be lost.
    bool MarrowNet::Relay(int32_t kind, const Network::NetworkEvent& event, MarrowPlayer* sender, MarrowGroup* group,
                          MarrowPlayer* player)
    {
        // The ticket is looked up by the sender's address on the listener, even for a message that
        // came by UDP, so both ways draw on one allowance.
        const Network::EntryHandle payer = session->GetConnectionTicket(ServerListenerKey, sender->address);
        if (event.key != ServerListenerKey && payer != nullptr && payer->relayedBytes.load() >= Network::RelayAllowance)
            return false;
        const auto sendTo = [&](const MarrowPlayer& target) {
            return session->Relay(ServerListenerKey, kind, event.GetPayload(), event.GetPayloadLength(), target.address,
                                  payer);
        };
        // A named player takes precedence over the group; without one the group must not be null.
        if (player != nullptr)
            return sendTo(*player);
        // The send stands before the && so that one failure does not keep the members after it
        // from getting the message. Only the local player is skipped: a sender who belongs to the
        // group gets its own message back.
        bool all = true;
        for (const PlayerPointer& member : group->GetPlayers())
        {
            if (!member->local)
                all = sendTo(*member) && all;
        }
        return all;
    }

    bool MarrowNet::SendToGroup(int32_t kind, const void* payload, uint32_t length, MarrowGroup* group, bool reliable)
    {
        if (!IsActive())
            return false;
        if (server && hosting)
        {
            bool all = true;
            // No group means all players. The host itself is left out, having no connection to
            // itself.
            MarrowGroup* target = group != nullptr ? group : allPlayers.Get();
            for (const PlayerPointer& member : target->GetPlayers())
            {
                if (!member->local)
                    all = Send(kind, payload, length, member->address, reliable) && all;
            }
            return all;
        }
        // A client's only peer is the host, so the message goes there once and the group is not
        // looked at. Any group meant for the host has to be named in the payload.
        if (!server && joined)
            return Send(kind, payload, length, serverAddress, reliable);
        return false;
    }

    bool MarrowNet::SendToPlayer(int32_t kind, const void* payload, uint32_t length, MarrowPlayer* player,
                                 bool reliable)
    {
        if (!IsActive())
            return false;
        // The host needs a player to address, while a client below ignores the argument and sends
        // to the host.
        if (server && hosting)
            return player != nullptr && Send(kind, payload, length, player->address, reliable);
        if (!server && joined)
            return Send(kind, payload, length, serverAddress, reliable);
        return false;
    }
}
