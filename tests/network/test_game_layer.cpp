// A host and a client of the game network layer in two processes on the
// loopback interface: discovery, join answers, players, networked objects,
// texts, and malformed messages that must leave both peers running.

#include "fake_world.h"
#include "ChildProcess.h"
#include "net_test_support.h"
#include "udp_port_taker.h"

#include "PAL_Socket.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

namespace
{
    using namespace NetTest;
    using Marrowgate::MarrowNet;

    constexpr float FrameTime = 1.0f / 60.0f;

    // ------------------------------------------------------------- the host

    struct HostState
    {
        bool playerJoined = false;
        bool playerLeft = false;
        bool removeAsked = false;
    };
    HostState hostState;

    bool HostCallback(Marrowgate::NetMessage* message)
    {
        if (message->kind == Marrowgate::NetPlayerJoined &&
            !static_cast<Marrowgate::NetPlayerMessage*>(message)->player->IsLocal())
            hostState.playerJoined = true;
        if (message->kind == Marrowgate::NetPlayerLeft &&
            !static_cast<Marrowgate::NetPlayerMessage*>(message)->player->IsLocal())
            hostState.playerLeft = true;
        if (message->kind == Marrowgate::NetText &&
            static_cast<Marrowgate::NetTextMessage*>(message)->text == "remove B please")
            hostState.removeAsked = true;
        return true;
    }

    // Exit code bits of the host process.
    enum HostResult
    {
        HostStartFailed = 1,
        HostSawNoLeave = 2,
        HostObeyedForgedRemoval = 4,
        HostSawNoInput = 8,
        HostTookForgedInput = 16,
    };

    // What one host process does: how many players it takes, and how long
    // after a player joined it ends its session (never when 0).
    struct HostPlan
    {
        int maxPlayers = 2;
        double endAfterJoinMs = 0.0;
    };

    // The engine key code of A, which the client presses; the key the
    // forged records (under the host's id) press is Space.
    constexpr int KeyA = 53;

    int RunHost(int broadcastPort, const char* networkId, HostPlan plan, double lifetimeMs)
    {
        const int maxPlayers = plan.maxPlayers;
        bool sawInput = false;
        bool tookForgedInput = false;
        double joinedAt = 0.0;
        FakeWorld world;
        MarrowNet net;
        net.SetWorld(&world);
        net.SetHostAddress(Loopback);
        net.SetNetworkId(networkId);
        if (!net.Start(true, &HostCallback, "session", "pw", 5, 3, 60, broadcastPort, 0) ||
            !net.Host("host", maxPlayers, 3, 0.05f))
            return HostStartFailed;
        FakeObject* prototype = world.Make("box");
        net.AddBaseNetObject(FakeWorld::As(prototype), "box");
        FakeObject* a = world.Make("A");
        FakeObject* b = world.Make("B");
        for (FakeObject* object : {a, b})
        {
            object->inLayer = true;
            object->networkName = "box";
            net.SendCreateObject(FakeWorld::As(object), 1, nullptr);
        }
        bool greeted = false;
        bool removed = false;
        const double deadline = Core::GetTime() + lifetimeMs;
        while (Core::GetTime() < deadline && !hostState.playerLeft)
        {
            net.Update(FrameTime);
            if (Marrowgate::MarrowPlayer* guest = net.FindPlayer(2))
            {
                sawInput = sawInput || guest->GetKeyboard()->IsPressed(KeyA);
                tookForgedInput = tookForgedInput || guest->GetKeyboard()->IsPressed(Input::KeySpace);
            }
            net.ResetRemoteKeyboards(FrameTime);
            if (hostState.playerJoined && joinedAt == 0.0)
                joinedAt = Core::GetTime();
            if (plan.endAfterJoinMs > 0.0 && joinedAt > 0.0 && Core::GetTime() > joinedAt + plan.endAfterJoinMs)
                break;
            a->x += 1.0f;
            if (hostState.playerJoined && !greeted)
            {
                greeted = net.SendTextToAll(true, "hello client", false);
                net.SendDataToGroup(true, 7, "xyz", 3, nullptr);
            }
            if (hostState.removeAsked && !removed)
            {
                removed = net.SendRemoveObject(FakeWorld::As(b));
                b->destroyed = true;
            }
            PAL::Sleep(5);
        }
        int result = 0;
        if (maxPlayers > 1 && plan.endAfterJoinMs == 0.0 && !hostState.playerLeft)
            result |= HostSawNoLeave;
        if (a->destroyed)
            result |= HostObeyedForgedRemoval;
        if (plan.endAfterJoinMs == 0.0 && maxPlayers > 1 && !sawInput)
            result |= HostSawNoInput;
        if (tookForgedInput)
            result |= HostTookForgedInput;
        net.Shutdown();
        return result;
    }

    // The port a forked host is told on its pipe; 0 when the pipe ends
    // without one or nothing comes within timeoutMs.
    int ReadHostAdvertPort(int fd, int timeoutMs)
    {
        pollfd waiting{fd, POLLIN, 0};
        int port = 0;
        if (poll(&waiting, 1, timeoutMs) != 1 || read(fd, &port, sizeof port) != static_cast<ssize_t>(sizeof port))
            return 0;
        return port;
    }

    // ----------------------------------------------------------- the client

    struct ClientState
    {
        std::vector<int32_t> joinResults;
        std::vector<std::string> texts;
        std::vector<std::string> data;
        int sessionsEnded = 0;
    };
    ClientState clientState;

    bool ClientCallback(Marrowgate::NetMessage* message)
    {
        if (message->kind == Marrowgate::NetJoinResult)
        {
            int32_t answer = 0;
            std::memcpy(&answer, static_cast<Marrowgate::NetDataMessage*>(message)->data, 4);
            clientState.joinResults.push_back(answer);
        }
        if (message->kind == Marrowgate::NetText)
            clientState.texts.push_back(static_cast<Marrowgate::NetTextMessage*>(message)->text.c_str());
        if (message->kind == Marrowgate::NetData)
        {
            auto* data = static_cast<Marrowgate::NetDataMessage*>(message);
            clientState.data.push_back(std::to_string(data->value) + ":" +
                                       std::string(static_cast<const char*>(data->data), static_cast<size_t>(data->size)));
        }
        if (message->kind == Marrowgate::NetSessionEnded)
            ++clientState.sessionsEnded;
        return true;
    }

    class GameLayerTest : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            hostState = HostState();
            clientState = ClientState();
        }

        // Forks the host. It starts its session once it knows the port
        // its adverts go to, which StartClient tells it when its listener
        // holds the port.
        void StartHost(HostPlan plan)
        {
            networkId = "test-" + std::to_string(getpid());
            ASSERT_TRUE(WaitUntilAlone()) << "threads of earlier tests still run";
            int ends[2];
            ASSERT_EQ(pipe2(ends, O_CLOEXEC), 0) << std::strerror(errno);
            hostPid = fork();
            if (hostPid == 0)
            {
                close(ends[1]);
                const int port = ReadHostAdvertPort(ends[0], TestSupport::ChildTimeLimitMs);
                _exit(port > 0 ? RunHost(port, networkId.c_str(), plan, TestSupport::ChildTimeLimitMs)
                               : HostStartFailed);
            }
            close(ends[0]);
            portToHost = ends[1];
            ASSERT_GE(hostPid, 0) << std::strerror(errno);
        }

        void TearDown() override
        {
            net.Shutdown();
            StopHost();
            ClosePortToHost();
        }

        // Ends the host process. A host that ended by itself before it was
        // told to has failed (a sanitizer's report ends it at once).
        void StopHost()
        {
            if (hostPid <= 0)
                return;
            int status = 0;
            if (waitpid(hostPid, &status, WNOHANG) == hostPid)
                ADD_FAILURE() << "the host ended early, " << (WIFEXITED(status) ? "with exit code " : "by signal ")
                              << (WIFEXITED(status) ? WEXITSTATUS(status) : WTERMSIG(status));
            else
            {
                TestSupport::KillChild(hostPid);
            }
            hostPid = -1;
        }

        void ClosePortToHost()
        {
            if (portToHost >= 0)
                close(portToHost);
            portToHost = -1;
        }

        // Starts the client, which hears adverts on a port the system
        // confirms free; a port another program takes before the client's
        // listener does is passed over for the next. The host, when there
        // is one, is then told the port.
        void StartClient()
        {
            net.SetWorld(&world);
            net.SetHostAddress(Loopback);
            net.SetNetworkId(networkId.c_str());
            bool started = false;
            for (int tries = 0; tries < 20 && !started; ++tries)
            {
                broadcastPort = FreePort(broadcastPort);
                started = broadcastPort > 0 && net.Start(false, &ClientCallback, "", "", 5, 3, 60, broadcastPort, 0);
            }
            ASSERT_TRUE(started) << "no port to hear adverts on; the last tried: " << broadcastPort;
            if (portToHost >= 0)
            {
                ASSERT_EQ(write(portToHost, &broadcastPort, sizeof broadcastPort),
                          static_cast<ssize_t>(sizeof broadcastPort));
                ClosePortToHost();
            }
            prototype = world.Make("box");
            net.AddBaseNetObject(FakeWorld::As(prototype), "box");
        }

        void Frame() { net.Update(FrameTime); }

        bool PumpFrames(const std::function<bool()>& done, double timeoutMs = WaitLimitMs)
        {
            return PumpUntil([this] { Frame(); }, done, timeoutMs);
        }

        const Marrowgate::MarrowBroadcast* FindSession()
        {
            for (const auto& found : net.GetFoundSessions())
                if (found.networkId == networkId.c_str())
                    return &found;
            return nullptr;
        }

        // The host's exit code, once it has ended.
        int WaitForHost()
        {
            int status = 0;
            const bool ended =
                PumpUntil([] { PAL::Sleep(5); }, [&] { return waitpid(hostPid, &status, WNOHANG) == hostPid; });
            if (!ended)
                return -1;
            hostPid = -1;
            return WIFEXITED(status) ? WEXITSTATUS(status) : -2;
        }

        FakeObject* Copy(const char* name)
        {
            for (FakeObject* object : world.InLayer())
                if (object->name == name)
                    return object;
            return nullptr;
        }

        int broadcastPort = 0;
        std::string networkId;
        pid_t hostPid = -1;
        int portToHost = -1;  // the pipe on which the forked host waits for its port
        FakeWorld world;
        MarrowNet net;
        FakeObject* prototype = nullptr;
    };

    TEST_F(GameLayerTest, AClientFindsJoinsGetsObjectsAndTextsAndSurvivesMalformedMessages)
    {
        ASSERT_NO_FATAL_FAILURE(StartHost({2, 0.0}));
        ASSERT_NO_FATAL_FAILURE(StartClient());
        ASSERT_TRUE(PumpFrames([this] { return FindSession() != nullptr; }));
        const Marrowgate::MarrowBroadcast found = *FindSession();
        EXPECT_EQ(found.hostName, "session");
        EXPECT_EQ(found.maxPlayers, 2u);
        EXPECT_EQ(found.passwordProtected, 1);

        // A wrong password is refused and leaves no socket of the join open.
        EXPECT_FALSE(net.Join("guest", found, "wrong"));
        ASSERT_EQ(clientState.joinResults, std::vector<int32_t>{Marrowgate::JoinWrongPassword});
        EXPECT_FALSE(net.GetSession()->HasSocket(MarrowNet::ClientTcpKey));
        EXPECT_FALSE(net.GetSession()->HasSocket(MarrowNet::ClientUdpKey));

        ASSERT_TRUE(net.Join("guest", found, "pw"));
        EXPECT_TRUE(net.IsNetworkGame());
        // The player list follows the answer.
        const auto& members = net.GetAllPlayers()->GetMembers();
        ASSERT_TRUE(PumpFrames([&] { return members.size() == 2; }));
        EXPECT_EQ(members[0]->GetID(), 1u);
        EXPECT_TRUE(members[0]->IsHost());
        EXPECT_EQ(members[1]->GetID(), 2u);
        EXPECT_TRUE(members[1]->IsLocal());

        // The client keeps its groups within what the host keeps for one
        // member, so that the host never drops one it was sent.
        const auto createGroup = [&](const std::string& name) {
            Core::SmartPtr<Marrowgate::MarrowGroup> group(new Marrowgate::MarrowGroup(name.c_str(), net.NextGroupId()));
            group->AddPlayer(members[0].Get());
            return net.CreateGroup(group.Get());
        };
        EXPECT_FALSE(createGroup(std::string(MarrowNet::MaxGroupNameLength + 1, 'n')));
        for (size_t i = 0; i < MarrowNet::MaxGroupsPerMember; ++i)
            ASSERT_TRUE(createGroup("team " + std::to_string(i)));
        EXPECT_FALSE(createGroup("one team too many"));

        const uint32_t myId = net.GetLocalPlayer()->GetID();
        ASSERT_TRUE(net.SendToGroup(Marrowgate::WireFullStateRequest, &myId, 4, nullptr, true));
        ASSERT_TRUE(PumpFrames([this] { return Copy("A") != nullptr && Copy("B") != nullptr && Copy("A")->x > 5.0f; }))
            << world.InLayer().size() << " objects, " << net.GetNetworkObjectCount() << " networked, full state "
            << net.GetLocalPlayer()->hasFullState << ", members " << net.GetAllPlayers()->GetMembers().size();
        EXPECT_TRUE(PumpFrames([] { return !clientState.texts.empty(); }));
        EXPECT_EQ(clientState.texts, std::vector<std::string>{"hello client"});
        EXPECT_TRUE(PumpFrames([] { return !clientState.data.empty(); }));
        EXPECT_EQ(clientState.data, std::vector<std::string>{"7:xyz"});

        // Held keys reach the host's copy of this player's keyboard.
        Input::KeyTransferRecord held;
        held.pressed = 1;
        held.virtualKey = static_cast<uint32_t>(Input::GetVirtualKey(KeyA));
        std::vector<uint8_t> keys(4 + sizeof(held));
        std::memcpy(keys.data(), &myId, 4);
        std::memcpy(keys.data() + 4, &held, sizeof(held));
        PumpFrames(
            [&] {
                net.GetSession()->Send(MarrowNet::ClientUdpKey, Marrowgate::WireKeyboard, keys.data(),
                                       static_cast<uint32_t>(keys.size()), net.GetServerAddress());
                return false;
            },
            300);

        // Malformed and forged messages, each of which the server must drop.
        const uint32_t hostId = 1;
        const FakeObject* a = Copy("A");
        const uint32_t forgedRemoval[2] = {a->owner->ownerId, a->owner->objectId};
        Input::KeyTransferRecord space;
        space.pressed = 1;
        space.virtualKey = static_cast<uint32_t>(Input::GetVirtualKey(Input::KeySpace));
        std::vector<uint8_t> otherPlayersKeys(4 + sizeof(space));
        std::memcpy(otherPlayersKeys.data(), &hostId, 4);
        std::memcpy(otherPlayersKeys.data() + 4, &space, sizeof(space));
        std::vector<uint8_t> ragged(4 + 5, 0);
        std::memcpy(ragged.data(), &myId, 4);
        const uint8_t noTerminator[] = {2, 0, 0, 0, 1, 0, 0, 0, 'h', 'i'};
        const uint8_t dataTooLong[] = {2, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 100, 0, 0, 0, 1};
        struct Bad
        {
            const char* what;
            int32_t kind;
            std::vector<uint8_t> payload;
            bool reliable;
        };
        const Bad cases[] = {
            {"join request without terminator", 1, {'p', 'w'}, true},
            {"short create group", 5, {2, 0, 0}, true},
            {"short destroy group", 6, {2, 0, 0, 0}, true},
            {"short removal", 8, {1, 0, 0}, true},
            {"removal of the host's object", 8, {std::begin(reinterpret_cast<const uint8_t(&)[8]>(forgedRemoval)),
                                                 std::end(reinterpret_cast<const uint8_t(&)[8]>(forgedRemoval))}, true},
            {"text without terminator", 10, {std::begin(noTerminator), std::end(noTerminator)}, true},
            {"data longer than the payload", 11, {std::begin(dataTooLong), std::end(dataTooLong)}, true},
            {"keys under another player's id", 14, otherPlayersKeys, false},
            {"keys of a ragged length", 14, ragged, false},
            {"mouse of the wrong size", 15, ragged, false},
            {"full state for another player", 16, {1, 0, 0, 0}, true},
            {"short ping answer", 18, {2}, false},
            {"unknown kind", 99, {1, 2, 3}, true},
            {"empty payload", 10, {}, true},
        };
        Network::Marrow_Session* session = net.GetSession();
        for (const Bad& bad : cases)
        {
            const int32_t key = bad.reliable ? MarrowNet::ClientTcpKey : MarrowNet::ClientUdpKey;
            EXPECT_TRUE(session->Send(key, bad.kind, bad.payload.data(), static_cast<uint32_t>(bad.payload.size()),
                                      net.GetServerAddress()))
                << bad.what;
        }
        // A datagram too short for a header, straight at the server's UDP socket.
        const int raw = PAL::OpenSocket(PAL::DatagramSocket);
        PAL::SocketStatus status;
        PAL::SendSocketTo(raw, "abc", 3, net.GetServerAddress().address, status);
        PAL::CloseSocket(raw);

        // Both peers run on: the session holds, and syncs keep coming.
        const float before = Copy("A")->x;
        ASSERT_TRUE(PumpFrames([&] { return Copy("A") != nullptr && Copy("A")->x > before + 10.0f; }));
        EXPECT_TRUE(net.IsNetworkGame());

        // The host removes B on request: it disappears here too, A stays.
        ASSERT_TRUE(net.SendTextToAll(true, "remove B please", false));
        ASSERT_TRUE(PumpFrames([this] { return Copy("B") == nullptr; }));
        EXPECT_NE(Copy("A"), nullptr);

        // Leaving: the host sees the player go and ends.
        net.Shutdown();
        EXPECT_EQ(WaitForHost(), 0);
    }

    TEST_F(GameLayerTest, AFullSessionRefusesAndItsAdvertAgesOutOnceTheHostIsGone)
    {
        ASSERT_NO_FATAL_FAILURE(StartHost({1, 0.0}));
        ASSERT_NO_FATAL_FAILURE(StartClient());
        ASSERT_TRUE(PumpFrames([this] { return FindSession() != nullptr; }));
        const Marrowgate::MarrowBroadcast found = *FindSession();
        EXPECT_FALSE(net.Join("guest", found, "pw"));
        EXPECT_EQ(clientState.joinResults, std::vector<int32_t>{Marrowgate::JoinSessionFull});
        EXPECT_FALSE(net.GetSession()->HasSocket(MarrowNet::ClientTcpKey));
        EXPECT_FALSE(net.IsNetworkGame());

        // The same address heard again stays one entry. The client's frames
        // age adverts by the real time that passed, as a game's frames do:
        // free-running frames of a fixed length would age them faster than a
        // busy host's frames can send them.
        double last = Core::GetTime();
        PumpUntil(
            [&] {
                const double now = Core::GetTime();
                net.Update(static_cast<float>((now - last) / 1000.0));
                last = now;
            },
            [] { return false; }, 200);
        EXPECT_EQ(net.GetFoundSessions().size(), 1u);

        StopHost();
        EXPECT_TRUE(PumpFrames([this] { return FindSession() == nullptr; }));
    }

    TEST_F(GameLayerTest, WhenTheHostEndsItsSessionTheClientIsToldAndHearsAdvertsAgain)
    {
        ASSERT_NO_FATAL_FAILURE(StartHost({2, 300.0}));
        ASSERT_NO_FATAL_FAILURE(StartClient());
        ASSERT_TRUE(PumpFrames([this] { return FindSession() != nullptr; }));
        ASSERT_TRUE(net.Join("guest", *FindSession(), "pw"));
        ASSERT_TRUE(PumpFrames([] { return clientState.sessionsEnded == 1; }));
        EXPECT_FALSE(net.IsNetworkGame());
        EXPECT_EQ(net.GetLocalPlayer(), nullptr);
        EXPECT_TRUE(net.GetAllPlayers()->GetMembers().empty());
        EXPECT_FALSE(net.GetSession()->HasSocket(MarrowNet::ClientTcpKey));
        EXPECT_EQ(WaitForHost(), 0);
        // The game opens the listener again when its session ends.
        EXPECT_TRUE(net.ListenForSessions());
    }

    // The joiner's UDP socket shares its connection's port, which the
    // system chooses: where another socket holds the UDP twin, the joiner
    // connects again from another port, a bounded number of times.
    TEST_F(GameLayerTest, AJoinWhoseUdpTwinIsHeldConnectsAgainFromAnotherPort)
    {
        ASSERT_NO_FATAL_FAILURE(StartHost({2, 0.0}));
        ASSERT_NO_FATAL_FAILURE(StartClient());
        ASSERT_TRUE(PumpFrames([this] { return FindSession() != nullptr; }));
        const Marrowgate::MarrowBroadcast found = *FindSession();
        Network::Marrow_Session* session = net.GetSession();
        {
            UdpPortTaker everyTwin(MarrowNet::PortPairTries);
            EXPECT_FALSE(net.Join("guest", found, "pw"));
            EXPECT_EQ(everyTwin.Asked(), MarrowNet::PortPairTries);
            EXPECT_FALSE(session->HasSocket(MarrowNet::ClientTcpKey));
            EXPECT_FALSE(session->HasSocket(MarrowNet::ClientUdpKey));
            EXPECT_EQ(net.GetLocalPlayer(), nullptr);
        }
        UdpPortTaker firstTwins(3);
        ASSERT_TRUE(net.Join("guest", found, "pw"));
        EXPECT_EQ(firstTwins.Asked(), 4);
        Network::SocketAddress connection;
        Network::SocketAddress twin;
        ASSERT_TRUE(session->GetSocketAddress(MarrowNet::ClientTcpKey, connection));
        ASSERT_TRUE(session->GetSocketAddress(MarrowNet::ClientUdpKey, twin));
        EXPECT_TRUE(twin.SameEndpoint(connection));
        EXPECT_FALSE(firstTwins.WasTaken(PAL::NetworkToHost16(connection.address.port)));
        // The host's syncs, which go by datagram, reach the twin.
        const uint32_t myId = net.GetLocalPlayer()->GetID();
        ASSERT_TRUE(net.SendToGroup(Marrowgate::WireFullStateRequest, &myId, 4, nullptr, true));
        ASSERT_TRUE(PumpFrames([this] { return Copy("A") != nullptr; }));
        const float before = Copy("A")->x;
        EXPECT_TRUE(PumpFrames([&] { return Copy("A") != nullptr && Copy("A")->x > before + 10.0f; }));
        EXPECT_TRUE(net.IsNetworkGame());
        StopHost();
    }

    TEST_F(GameLayerTest, AJoinThatGetsNoAnswerGivesUpWithinItsTimeLimit)
    {
        networkId = "silent";
        ASSERT_NO_FATAL_FAILURE(StartClient());
        // A listener that accepts and never answers.
        const int silent = PAL::OpenSocket(PAL::StreamSocket);
        ASSERT_TRUE(PAL::BindSocket(silent, Address(0).address));
        ASSERT_TRUE(PAL::ListenSocket(silent, 1));
        PAL::SocketEndpoint bound;
        ASSERT_TRUE(PAL::GetSocketName(silent, bound));
        const double start = Core::GetTime();
        EXPECT_FALSE(net.Join("guest", Network::FromEndpoint(bound), ""));
        const double spent = Core::GetTime() - start;
        PAL::CloseSocket(silent);
        EXPECT_GE(spent, MarrowNet::JoinTimeoutMs - 10.0);
        EXPECT_LT(spent, MarrowNet::JoinTimeoutMs + 2000.0);
        EXPECT_FALSE(net.GetSession()->HasSocket(MarrowNet::ClientTcpKey));
        EXPECT_FALSE(net.GetSession()->HasSocket(MarrowNet::ClientUdpKey));
    }

    TEST_F(GameLayerTest, StartRefusesASecondLayerAndPortsOutOfRange)
    {
        EXPECT_FALSE(net.Start(false, &ClientCallback, "", "", 5, 3, 60, 0, 0));
        EXPECT_FALSE(net.Start(false, &ClientCallback, "", "", 5, 3, 60, 70000, 0));
        EXPECT_FALSE(net.Start(true, &ClientCallback, "", "", 5, 3, 60, FreePort(), -5));
        net.SetHostAddress(Loopback);
        ASSERT_TRUE(net.Start(true, &ClientCallback, "s", "", 5, 3, 60, FreePort(), 0));
        MarrowNet second;
        EXPECT_FALSE(second.Start(true, &ClientCallback, "s", "", 5, 3, 60, FreePort(), 0));
        EXPECT_TRUE(net.Host("host", 4, 3, 0.25f));
        EXPECT_FALSE(net.Host("host", 4, 3, 0.25f));
        // At 60 sends a second and 30 frames a second, one state set per frame.
        for (int frame = 0; frame < 5; ++frame)
        {
            net.Update(2.0f * FrameTime);
            EXPECT_EQ(net.GetSendsThisFrame(), 1u) << "frame " << frame;
        }
        // With no session running the frame's update waits for no event:
        // updates that each waited out the idle time given at the start (3 ms)
        // would take seconds, far more than any delay of the scheduler's.
        EXPECT_TRUE(net.Shutdown());
        constexpr int Updates = 1000;
        constexpr double IdleMs = 3.0;
        const double start = Core::GetTime();
        for (int i = 0; i < Updates; ++i)
            net.Update(FrameTime);
        EXPECT_LT(Core::GetTime() - start, Updates * IdleMs);
    }
}
