// Sessions on the loopback interface: framing over TCP, sends, closes and
// the events they raise.

#include "net_test_support.h"
#include "raw_peer.h"

#include "Network_SocketIO.h"
#include "PAL_Socket.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <functional>
#include <memory>

namespace
{
    using namespace NetTest;

    class SessionTest : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            server.SetUserData(&serverEvents);
            ASSERT_TRUE(server.Start("s", "", false, &Recorder::Callback, 0, false, 0, 0, 1, Loopback));
            ASSERT_TRUE(server.StartListening(Address(0), 4));
            ASSERT_TRUE(server.GetSocketAddress(2, listenAddress));
        }

        void TearDown() override
        {
            if (rawSocket >= 0)
                PAL::CloseSocket(rawSocket);
        }

        void Pump() { server.ProcessEvents(5, 3, nullptr, nullptr); }

        bool PumpUntilCount(int32_t kind, size_t count)
        {
            return PumpUntil([this] { Pump(); }, [&] { return serverEvents.Count(kind) >= count; });
        }

        // The address the listener sees for this test's own connection.
        // Other test processes on the loopback can reach the listener too,
        // so a connection is known by its address, not by the event count.
        static Network::SocketAddress PeerOf(int socket)
        {
            Network::SocketAddress peer;
            EXPECT_TRUE(PAL::GetSocketName(socket, peer.address));
            return peer;
        }

        bool PumpUntilAccepted(const Network::SocketAddress& peer)
        {
            return PumpUntil([this] { Pump(); },
                             [&] {
                                 return std::ranges::any_of(serverEvents.events, [&](const Recorded& event) {
                                     return event.kind == Network::ConnectionAccepted && event.address.SameEndpoint(peer);
                                 });
                             });
        }

        // A plain blocking connection to the listener.
        void ConnectRaw()
        {
            rawSocket = PAL::OpenSocket(PAL::StreamSocket);
            ASSERT_GE(rawSocket, 0);
            ASSERT_EQ(PAL::ConnectSocket(rawSocket, listenAddress.address), PAL::SocketStatus::Done);
            ASSERT_TRUE(PumpUntilAccepted(PeerOf(rawSocket)));
        }

        void SendRaw(const Network::Frame& bytes)
        {
            PAL::SocketStatus status;
            ASSERT_EQ(PAL::SendSocket(rawSocket, bytes.data(), bytes.size(), status), bytes.size());
        }

        std::vector<Recorded> DataEvents() const
        {
            std::vector<Recorded> data;
            for (const Recorded& event : serverEvents.events)
                if (event.kind == Network::DataReceived)
                    data.push_back(event);
            return data;
        }

        Recorder serverEvents;
        Network::Marrow_Session server;
        Network::SocketAddress listenAddress;
        int rawSocket = -1;
    };

    TEST_F(SessionTest, FramesSplitAcrossSendsAndMergedInOneSendArriveOneEventEach)
    {
        ConnectRaw();
        const Network::Frame first = Network::BuildFrame(5, "hello", 5);
        const Network::Frame empty = Network::BuildFrame(6, nullptr, 0);
        Network::Frame merged = first;
        merged.insert(merged.end(), empty.begin(), empty.end());
        const Network::Frame last = Network::BuildFrame(7, "tail", 4);
        merged.insert(merged.end(), last.begin(), last.begin() + 3);
        SendRaw(merged);
        ASSERT_TRUE(PumpUntilCount(Network::DataReceived, 2));
        SendRaw(Network::Frame(last.begin() + 3, last.end()));
        ASSERT_TRUE(PumpUntilCount(Network::DataReceived, 3));

        const auto data = DataEvents();
        ASSERT_EQ(data.size(), 3u);
        EXPECT_EQ(data[0].frame, first);
        EXPECT_EQ(data[1].frame, empty);
        EXPECT_EQ(data[1].messageKind, 6);
        EXPECT_EQ(data[2].frame, last);
        EXPECT_EQ(data[0].key, 2);
    }

    TEST_F(SessionTest, AFrameLongerThanTheLimitDropsTheConnectionAndTheSessionRuns)
    {
        ConnectRaw();
        Network::Frame header(8, 0);
        const int32_t huge = (1 << 20) + 9;
        std::memcpy(header.data() + 4, &huge, 4);
        SendRaw(header);
        ASSERT_TRUE(PumpUntilCount(Network::ConnectionClosed, 1));
        EXPECT_EQ(serverEvents.Count(Network::DataReceived), 0u);
        EXPECT_EQ(server.GetConnectionCount(2), 0u);
        // A new connection is served as before.
        PAL::CloseSocket(rawSocket);
        ConnectRaw();
        SendRaw(Network::BuildFrame(1, "ok", 2));
        EXPECT_TRUE(PumpUntilCount(Network::DataReceived, 1));
    }

    TEST_F(SessionTest, AListenerSendsEachFrameOnlyToTheConnectionWhosePeerIsNamed)
    {
        ConnectRaw();
        const int first = rawSocket;
        const Network::SocketAddress firstPeer = PeerOf(first);
        ConnectRaw();
        const int second = rawSocket;
        const Network::SocketAddress secondPeer = PeerOf(second);

        EXPECT_TRUE(server.Send(2, 9, "one", 3, firstPeer));
        EXPECT_TRUE(server.Send(2, 9, "two", 3, secondPeer));
        EXPECT_FALSE(server.Send(2, 9, "abc", 3, Address(1)));   // nobody connected from there
        EXPECT_FALSE(server.Send(77, 9, "abc", 3, firstPeer));   // no such key
        const std::pair<int, const char*> expected[] = {{first, "one"}, {second, "two"}};
        for (const auto& [socket, text] : expected)
        {
            ASSERT_TRUE(Network::WaitReadable(socket, 2000));
            uint8_t buffer[64] = {};
            PAL::SocketStatus status;
            const size_t received = PAL::ReceiveSocket(socket, buffer, sizeof(buffer), status);
            EXPECT_EQ(Network::Frame(buffer, buffer + received), Network::BuildFrame(9, text, 3)) << text;
        }
        PAL::CloseSocket(first);
    }

    TEST_F(SessionTest, AClientSessionConnectsSendsToItsPeerOnlyAndSeesTheServerClose)
    {
        Recorder clientEvents;
        Network::Marrow_Session client;
        client.SetUserData(&clientEvents);
        ASSERT_TRUE(client.Start("c", "", false, &Recorder::Callback, 0, false, 0, 0, 1, Loopback));
        ASSERT_NE(client.CreateSocket(3, Network::TcpSocket, Address(0), Network::ModeWatched, 0), nullptr);
        EXPECT_EQ(client.CreateSocket(3, Network::TcpSocket, Address(0), 0, 0), nullptr);   // key in use
        ASSERT_TRUE(client.Connect(3, listenAddress));
        EXPECT_FALSE(client.Send(3, 1, "x", 1, Address(9)));   // not the connected peer
        ASSERT_TRUE(client.Send(3, 1, "x", 1, listenAddress));
        ASSERT_TRUE(PumpUntilCount(Network::DataReceived, 1));

        // The server's session stops: every socket and connection is
        // reported closed before the session itself.
        server.Stop();
        const auto& events = serverEvents.events;
        ASSERT_GE(events.size(), 3u);
        EXPECT_EQ(events.back().kind, Network::SessionStopped);
        EXPECT_EQ(serverEvents.Count(Network::SocketClosed), 1u);
        EXPECT_EQ(serverEvents.Count(Network::ConnectionClosed), 1u);
        EXPECT_FALSE(server.Stop());

        ASSERT_TRUE(PumpUntil([&] { client.ProcessEvents(5, 3, nullptr, nullptr); },
                              [&] { return clientEvents.Count(Network::SocketClosed) == 1; }));
        EXPECT_FALSE(client.HasSocket(3));
        // The key is free again once its entry is gone.
        EXPECT_NE(client.CreateSocket(3, Network::TcpSocket, Address(0), 0, 0), nullptr);
    }

    TEST_F(SessionTest, DatagramsThatAreEmptyShortOrLyingAreDroppedAndTheSocketStaysOpen)
    {
        ASSERT_NE(server.CreateSocket(4, Network::UdpSocket, Address(0), Network::ModeWatched, Network::OptionNonBlocking),
                  nullptr);
        Network::SocketAddress udpAddress;
        ASSERT_TRUE(server.GetSocketAddress(4, udpAddress));
        const int sender = PAL::OpenSocket(PAL::DatagramSocket);
        Network::Frame lying = Network::BuildFrame(1, "ab", 2);
        const int32_t claim = 100;
        std::memcpy(lying.data() + 4, &claim, 4);
        const Network::Frame datagrams[] = {Network::Frame(), Network::Frame(3, 1), lying, Network::BuildFrame(2, "ok", 2)};
        for (const Network::Frame& datagram : datagrams)
        {
            PAL::SocketStatus status;
            PAL::SendSocketTo(sender, datagram.data(), datagram.size(), udpAddress.address, status);
        }
        ASSERT_TRUE(PumpUntilCount(Network::DataReceived, 1));
        PAL::CloseSocket(sender);
        EXPECT_EQ(DataEvents().size(), 1u);
        EXPECT_EQ(DataEvents()[0].messageKind, 2);
        EXPECT_TRUE(server.HasSocket(4));
        EXPECT_EQ(serverEvents.Count(Network::SocketClosed), 0u);
    }

    TEST_F(SessionTest, AtTheBoundTheStalestStrangerMakesRoomWhateverItSentAndItsEventsOutliveIt)
    {
        constexpr int32_t RequestKind = 1;
        constexpr size_t Bound = 3;
        server.SetStrangerLimits({1024, Bound, RequestKind});
        enum class Word
        {
            None,
            NotARequest,
            Request,  // left waiting: the owner neither admits nor ends it
        };
        struct Case
        {
            const char* what;
            Word firstSays;       // before the others come
            bool firstAdmitted;
            bool lastEnded;       // by its owner, before the newest comes
            int makesRoom;        // which of the three, -1 for none
        };
        const Case cases[] = {
            {"all silent: the first comer", Word::None, false, false, 0},
            {"the first said what is not a request: still the first", Word::NotARequest, false, false, 0},
            {"the first's request waits: the second", Word::Request, false, false, 1},
            {"the last was ended: the last, before any silent one", Word::None, false, true, 2},
            {"the first was admitted: it does not count, so none", Word::None, true, false, -1},
        };
        const auto waitFor = [](const std::function<bool()>& done) { return PumpUntil([] { PAL::Sleep(1); }, done); };
        for (const Case& test : cases)
        {
            SCOPED_TRACE(test.what);
            ASSERT_TRUE(waitFor([&] { return server.GetConnectionCount(2) == 0; }));
            std::vector<std::unique_ptr<NetTest::RawPeer>> peers;
            Network::Frame word;
            // Nothing is delivered until the newest has come.
            for (size_t count = 1; count <= Bound; ++count)
            {
                peers.push_back(std::make_unique<NetTest::RawPeer>(listenAddress));
                ASSERT_TRUE(waitFor([&] { return server.GetConnectionCount(2) == count; }));
                if (count > 1 || test.firstSays == Word::None)
                    continue;
                word = Network::BuildFrame(test.firstSays == Word::Request ? RequestKind : 5, "word", 4);
                ASSERT_TRUE(peers[0]->SendBytes(word.data(), word.size()));
                ASSERT_TRUE(waitFor([&] {
                    return server.GetQueuedBytes(2, peers[0]->GetAddress()) ==
                           2 * sizeof(Network::NetworkEvent) + word.size();
                }));
            }
            if (test.firstAdmitted)
            {
                ASSERT_TRUE(server.AdmitConnection(2, peers[0]->GetAddress()));
            }
            if (test.lastEnded)
            {
                ASSERT_TRUE(server.EndConnection(2, peers.back()->GetAddress(), 60000));
            }
            // The room is made as the newest is accepted, before its
            // acceptance is queued.
            peers.push_back(std::make_unique<NetTest::RawPeer>(listenAddress));
            ASSERT_TRUE(waitFor([&] { return server.GetQueuedBytes(2, peers.back()->GetAddress()) > 0; }));
            EXPECT_EQ(server.GetConnectionCount(2), test.makesRoom < 0 ? Bound + 1 : Bound);

            std::vector<Network::Frame> frames;
            if (test.makesRoom >= 0)
            {
                EXPECT_TRUE(waitFor([&] { return !peers[test.makesRoom]->Poll(frames); }));
            }
            for (size_t i = 0; i < peers.size(); ++i)
                EXPECT_EQ(peers[i]->Poll(frames), static_cast<int>(i) != test.makesRoom) << "peer " << i;

            // Every connection's events arrive, those of the one that made
            // room too, each naming its connection by what outlived it.
            const auto from = [&](int32_t kind, size_t peer) {
                return std::ranges::count_if(serverEvents.events, [&](const Recorded& event) {
                    return event.kind == kind && event.address.SameEndpoint(peers[peer]->GetAddress());
                });
            };
            ASSERT_TRUE(PumpUntil([&] { Pump(); }, [&] {
                for (size_t i = 0; i < peers.size(); ++i)
                {
                    if (from(Network::ConnectionAccepted, i) != 1)
                        return false;
                }
                return test.makesRoom < 0 || from(Network::ConnectionClosed, test.makesRoom) == 1;
            }));
            EXPECT_EQ(std::ranges::count_if(serverEvents.events, [](const Recorded& event) {
                          return event.kind == Network::ConnectionAccepted && !event.withEntry;
                      }),
                      0);
            if (!word.empty())
            {
                const auto data = DataEvents();
                ASSERT_EQ(from(Network::DataReceived, 0), 1);
                EXPECT_TRUE(std::ranges::any_of(data, [&](const Recorded& event) { return event.frame == word; }));
            }
            peers.clear();
            serverEvents.events.clear();
        }
    }

    // Until a stream socket listens, the system reports it hung up: a
    // worker that read it would spin, and one that looked again once the
    // owner had made it listen would accept on an empty queue and report a
    // failed acceptance that no peer caused.
    TEST_F(SessionTest, AStreamSocketIsReadOnlyOnceItListensAndEachAcceptanceIsAPeers)
    {
        constexpr int32_t Key = 6;
        ASSERT_NE(server.CreateSocket(Key, Network::TcpSocket, Address(0), Network::ModeWatched,
                                      Network::OptionNonBlocking),
                  nullptr);
        constexpr uint32_t WaitMs = 200;
        const uint64_t passesBefore = server.GetWorkerPasses();
        PAL::Sleep(WaitMs);
        const uint64_t passes = server.GetWorkerPasses() - passesBefore;
        // One pass each IdleWaitMs and a few wakes besides; ten times that
        // leaves room for a slow scheduler, a spinning worker makes
        // thousands.
        EXPECT_LT(static_cast<double>(passes), 10.0 * (WaitMs / Network::Marrow_Session::IdleWaitMs + 4.0)) << passes;

        ASSERT_TRUE(server.Listen(Key, 4));
        Network::SocketAddress address;
        ASSERT_TRUE(server.GetSocketAddress(Key, address));
        NetTest::RawPeer peer(address);
        ASSERT_TRUE(peer.IsOpen());
        ASSERT_TRUE(PumpUntilAccepted(peer.GetAddress()));
        for (int i = 0; i < 10; ++i)
            Pump();
        const auto accepted = [&](bool withEntry) {
            return std::ranges::count_if(serverEvents.events, [&](const Recorded& event) {
                return event.kind == Network::ConnectionAccepted && event.key == Key && event.withEntry == withEntry;
            });
        };
        EXPECT_EQ(accepted(true), 1);
        EXPECT_EQ(accepted(false), 0);
    }

    TEST_F(SessionTest, AnEndedConnectionIsReadNoMoreAndClosedOnlyAfterItsGraceWhichTheWorkerSleepsThrough)
    {
        constexpr uint32_t GraceMs = 300;
        NetTest::RawPeer peer(listenAddress);
        ASSERT_TRUE(PumpUntilAccepted(peer.GetAddress()));
        const uint64_t passesAtTheEnd = server.GetWorkerPasses();
        const double endedAt = Core::GetTime();
        ASSERT_TRUE(server.EndConnection(2, peer.GetAddress(), GraceMs));
        EXPECT_FALSE(server.IsConnectionOpen(2, peer.GetAddress()));
        EXPECT_FALSE(server.AdmitConnection(2, peer.GetAddress()));

        // The peer goes on sending through the grace (what it sends once
        // the host has closed is lost).
        const Network::Frame word = Network::BuildFrame(5, "word", 4);
        ASSERT_TRUE(peer.SendBytes(word.data(), word.size()));
        std::vector<Network::Frame> frames;
        ASSERT_TRUE(PumpUntil(
            [&] {
                Pump();
                peer.SendBytes(word.data(), word.size());
            },
            [&] { return !peer.Poll(frames); }));
        const double closedAfterMs = Core::GetTime() - endedAt;
        const uint64_t passes = server.GetWorkerPasses() - passesAtTheEnd;
        EXPECT_GE(closedAfterMs, static_cast<double>(GraceMs));
        // Meanwhile the worker woke for its deadlines alone: one each
        // IdleWaitMs at most, and a few wakes besides (the end, the close
        // and its completion). One that found the ended socket readable
        // again and again without reading it would have made thousands of
        // passes; ten times the deadlines leaves a sound one room enough.
        constexpr double WakesBesides = 4.0;
        const double deadlines = closedAfterMs / Network::Marrow_Session::IdleWaitMs + WakesBesides;
        EXPECT_LT(static_cast<double>(passes), 10.0 * deadlines) << passes << " passes in " << closedAfterMs << " ms";
        ASSERT_TRUE(PumpUntilCount(Network::ConnectionClosed, 1));
        EXPECT_EQ(serverEvents.Count(Network::DataReceived), 0u);
    }

    TEST_F(SessionTest, AnEmptyQueueReturnsAfterTheIdleTimeAndAClosedSocketWaitsForItsUsers)
    {
        // A session without sockets: the fixture's listener can be reached
        // by other test processes, whose events would fill the queue.
        Recorder idleEvents;
        Network::Marrow_Session idle;
        idle.SetUserData(&idleEvents);
        ASSERT_TRUE(idle.Start("i", "", false, &Recorder::Callback, 0, false, 0, 0, 1, Loopback));
        idleEvents.events.clear();
        // The call returns once its idle time has passed, not at the end of
        // its window: a window far longer than any delay of the scheduler's,
        // which only a call that waits it out reaches.
        constexpr uint32_t IdleMs = 3;
        constexpr uint32_t WindowMs = 10000;
        const double start = Core::GetTime();
        uint32_t dispatched = 99;
        idle.ProcessEvents(WindowMs, IdleMs, &dispatched, nullptr);
        const double spent = Core::GetTime() - start;
        EXPECT_EQ(dispatched, 0u);
        EXPECT_TRUE(idleEvents.events.empty());
        EXPECT_GE(spent, static_cast<double>(IdleMs));
        EXPECT_LT(spent, static_cast<double>(WindowMs));

        Network::SocketEntry* entry = server.CreateSocket(8, Network::UdpSocket, Address(0), 0, 0);
        ASSERT_NE(entry, nullptr);
        const auto closedSocket8 = [this] {
            return std::ranges::count_if(serverEvents.events, [](const Recorded& event) {
                return event.kind == Network::SocketClosed && event.key == 8;
            });
        };
        entry->useCount.fetch_add(1);
        ASSERT_TRUE(server.CloseSocket(8, false));
        for (int i = 0; i < 20; ++i)
            Pump();
        EXPECT_EQ(closedSocket8(), 0);
        entry->useCount.fetch_sub(1);
        EXPECT_TRUE(PumpUntil([this] { Pump(); }, [&] { return closedSocket8() == 1; }));
    }
}

namespace
{
    using namespace NetTest;

    // Whatever it waits for, the worker looks again within IdleWaitMs: with
    // nothing to do at all, it still makes several passes a second. Four
    // take a fifth of a second; a worker that slept for seconds at a time
    // would be far from them by the limit.
    TEST(IdleWorkerTest, AWorkerWithNothingToDoStillLooksAgainSeveralTimesASecond)
    {
        constexpr uint64_t Looks = 4;
        constexpr double LimitMs = 2000.0;
        Network::Marrow_Session idle;
        ASSERT_TRUE(idle.Start("i", "", false, &Recorder::Callback, 0, false, 0, 0, 1, Loopback));
        const uint64_t before = idle.GetWorkerPasses();
        EXPECT_TRUE(PumpUntil([] { PAL::Sleep(1); }, [&] { return idle.GetWorkerPasses() >= before + Looks; }, LimitMs))
            << idle.GetWorkerPasses() - before << " passes";
    }

    std::atomic<int> threadedFrames{0};

    bool CountFrames(Network::NetworkEvent& event)
    {
        if (event.kind == Network::DataReceived)
            threadedFrames.fetch_add(1);
        return true;
    }

    // Events reach the callback on the dispatcher's own thread (one thread,
    // or one short thread per event) without the owner polling.
    TEST(ThreadedDispatchTest, EveryModeDeliversWithoutPolling)
    {
        for (const uint32_t maxThreads : {0u, 3u})
        {
            threadedFrames = 0;
            Network::Marrow_Session session;
            ASSERT_TRUE(session.Start("t", "", false, &CountFrames, 0, true, maxThreads, 1, 1, Loopback));
            ASSERT_NE(session.CreateSocket(4, Network::UdpSocket, Address(0), Network::ModeWatched,
                                           Network::OptionNonBlocking),
                      nullptr);
            Network::SocketAddress target;
            ASSERT_TRUE(session.GetSocketAddress(4, target));
            for (int i = 0; i < 20; ++i)
                ASSERT_TRUE(session.Send(4, 1, "x", 1, target));
            EXPECT_TRUE(PumpUntil([] { PAL::Sleep(1); }, [] { return threadedFrames.load() == 20; }))
                << "max threads " << maxThreads;
            EXPECT_TRUE(session.Stop());
        }
    }
}
