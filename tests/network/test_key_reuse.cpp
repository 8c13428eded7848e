// A socket made again under a key whose previous socket is still closing:
// every request belongs to the socket that made it, so the old socket's
// close, connect and sends never reach the new one, nor the new one's the
// old.

#include "net_test_support.h"
#include "target_listener.h"

#include "Network_SocketIO.h"
#include "PAL_Socket.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <thread>
#include <vector>

namespace
{
    using namespace NetTest;

    // The first whole frame that arrives on the socket within WaitLimitMs,
    // empty without one.
    Network::Frame FirstFrame(int socket)
    {
        Network::StreamReader reader;
        std::vector<Network::Frame> frames;
        const double deadline = Core::GetTime() + WaitLimitMs;
        while (frames.empty() && Core::GetTime() < deadline)
        {
            if (!Network::WaitReadable(socket, 100))
                continue;
            uint8_t* space = reader.PrepareSpace(4096);
            PAL::SocketStatus status = PAL::SocketStatus::Failed;
            const size_t received = PAL::ReceiveSocket(socket, space, 4096, status);
            if (status != PAL::SocketStatus::Done)
                break;
            reader.Commit(received, frames);
        }
        return frames.empty() ? Network::Frame() : frames.front();
    }

    class KeyReuseTest : public ::testing::Test
    {
    protected:
        static constexpr int32_t Key = 3;
        static constexpr int32_t FrameKind = 7;

        void SetUp() override
        {
            session.SetUserData(&recorder);
            ASSERT_TRUE(session.Start("r", "", false, &Recorder::Callback, 0, false, 0, 0, 1, Loopback));
        }

        // A socket the worker reads and sends for, connecting in the background.
        Network::SocketEntry* MakeWatched()
        {
            return session.CreateSocket(Key, Network::TcpSocket, Address(0), Network::ModeWatched | Network::ModeQueued,
                                        Network::OptionNonBlocking);
        }

        bool ConnectAndSend(const Network::SocketAddress& target, const char* text)
        {
            return session.Connect(Key, target) &&
                   session.Send(Key, FrameKind, text, static_cast<uint32_t>(std::strlen(text)), target);
        }

        void Pump() { session.ProcessEvents(5, 3, nullptr, nullptr); }

        size_t Count(int32_t kind, int flag = -1) const
        {
            return static_cast<size_t>(std::ranges::count_if(recorder.events, [&](const Recorded& event) {
                return event.kind == kind && event.key == Key && (flag < 0 || event.flag == flag);
            }));
        }

        bool PumpUntilCount(int32_t kind, size_t count, int flag = -1)
        {
            return PumpUntil([this] { Pump(); }, [&] { return Count(kind, flag) >= count; });
        }

        // The socket now under the key connected to the target, is known
        // there by its own address, and its queued frame went there, first;
        // connected, it connects no second time. (An older socket's connect
        // ends failed with its close.)
        void ExpectServedBy(const Network::SocketEntry* created, TargetListener& target, const char* text)
        {
            const auto succeeded = [](const Recorded& event) {
                return event.kind == Network::Connected && event.key == Key && event.withEntry;
            };
            ASSERT_TRUE(PumpUntil([this] { Pump(); }, [&] { return std::ranges::any_of(recorder.events, succeeded); }));
            EXPECT_EQ(std::ranges::count_if(recorder.events, succeeded), 1);
            EXPECT_TRUE(std::ranges::find_if(recorder.events, succeeded)->address.SameEndpoint(target.address));
            Network::SocketAddress peer;
            ASSERT_TRUE(session.GetPeerAddress(Key, peer));
            EXPECT_TRUE(peer.SameEndpoint(target.address)) << peer.GetPort();
            EXPECT_FALSE(session.Connect(Key, target.address));
            ASSERT_TRUE(PumpUntilCount(Network::SendCompleted, 1, 0));

            Network::SocketAddress from;
            const int taken = target.Accept(from);
            ASSERT_NE(taken, PAL::InvalidSocket);
            EXPECT_TRUE(from.SameEndpoint(created->localAddress));
            EXPECT_EQ(FirstFrame(taken),
                      Network::BuildFrame(FrameKind, text, static_cast<uint32_t>(std::strlen(text))));
        }

        Recorder recorder;
        Network::Marrow_Session session;
    };

    // The old socket closed and the new one made and connected before the
    // worker's next pass: the old one's close goes with the old one alone.
    TEST_F(KeyReuseTest, ANewSocketsConnectOutlivesTheCloseOfTheIdleOldOneOfItsKey)
    {
        TargetListener target(false);
        for (int round = 0; round < 20; ++round)
        {
            SCOPED_TRACE(round);
            recorder.events.clear();
            ASSERT_NE(MakeWatched(), nullptr);
            ASSERT_TRUE(session.CloseSocket(Key, false));
            const Network::SocketEntry* created = MakeWatched();
            ASSERT_NE(created, nullptr);
            ASSERT_TRUE(ConnectAndSend(target.address, "new"));
            ExpectServedBy(created, target, "new");
            ASSERT_TRUE(session.CloseSocket(Key, true));
            ASSERT_TRUE(PumpUntilCount(Network::SocketClosed, 2));
        }
    }

    // The old socket is held by a synchronous receive while its close is
    // asked for, and its stream ends under that receive: the close it asks
    // for then is its own, and the new socket's connect, still waiting for
    // a slow host, outlives both.
    TEST_F(KeyReuseTest, ANewSocketsConnectOutlivesTheCloseOfTheOldOneHeldByAReceive)
    {
        TargetListener first(false);
        TargetListener slow(true);
        const Network::SocketEntry* old = session.CreateSocket(Key, Network::TcpSocket, Address(0), 0, 0);
        ASSERT_NE(old, nullptr);
        ASSERT_TRUE(session.Connect(Key, first.address));
        Network::SocketAddress from;
        const int oldPeer = first.Accept(from);
        ASSERT_NE(oldPeer, PAL::InvalidSocket);
        std::thread receiver([this] {
            Network::EventList events;
            session.Receive(Key, events, static_cast<uint32_t>(WaitLimitMs));
        });
        ASSERT_TRUE(PumpUntil([] { PAL::Sleep(1); }, [&] { return old->useCount.load() > 0; }));
        ASSERT_TRUE(session.CloseSocket(Key, false));
        const Network::SocketEntry* created = MakeWatched();
        ASSERT_NE(created, nullptr);
        ASSERT_TRUE(ConnectAndSend(slow.address, "new"));
        PAL::CloseSocket(oldPeer);
        receiver.join();
        ASSERT_TRUE(PumpUntilCount(Network::SocketClosed, 1));
        slow.Drain();
        ExpectServedBy(created, slow, "new");
        EXPECT_TRUE(session.HasSocket(Key));
        EXPECT_EQ(Count(Network::SocketClosed), 1u);
    }

    // The old socket's own requests wait (its connect to a slow host, a send
    // behind it) while it is held in use and closed; the new socket asks the
    // same. Each request is carried out on the socket that made it: the new
    // one is not refused as if its connect waited, connects where it asked,
    // and only its own frame goes out on it; the old one's send fails.
    TEST_F(KeyReuseTest, EachRequestIsCarriedOutOnTheSocketThatMadeIt)
    {
        struct Case
        {
            const char* what;
            bool newToTheOldTarget;  // else to a target of its own
        };
        const Case cases[] = {
            {"a connect elsewhere while the old one's waits", false},
            {"a connect and a send to the same host as the old one's", true},
        };
        for (const Case& test : cases)
        {
            SCOPED_TRACE(test.what);
            recorder.events.clear();
            TargetListener slow(true);
            TargetListener own(false);
            Network::SocketEntry* old = MakeWatched();
            ASSERT_NE(old, nullptr);
            ASSERT_TRUE(ConnectAndSend(slow.address, "old"));
            ASSERT_TRUE(PumpUntil([] { PAL::Sleep(1); }, [&] { return old->connecting.load(); }));
            old->useCount.fetch_add(1);
            ASSERT_TRUE(session.CloseSocket(Key, false));
            const Network::SocketEntry* created = MakeWatched();
            ASSERT_NE(created, nullptr);
            TargetListener& target = test.newToTheOldTarget ? slow : own;
            EXPECT_TRUE(ConnectAndSend(target.address, "new"));
            for (int i = 0; i < 5; ++i)
                Pump();
            old->useCount.fetch_sub(1);
            ASSERT_TRUE(PumpUntilCount(Network::SocketClosed, 1));
            slow.Drain();
            ExpectServedBy(created, target, "new");
            EXPECT_TRUE(PumpUntilCount(Network::SendCompleted, 1, 1));
            // The old socket's connect ended with its close, failed.
            EXPECT_EQ(Count(Network::Connected), 2u);
            EXPECT_EQ(std::ranges::count_if(recorder.events, [](const Recorded& event) {
                          return event.kind == Network::Connected && !event.withEntry;
                      }), 1);
            ASSERT_TRUE(session.CloseSocket(Key, true));
        }
    }
}
