// Callbacks that send and close while the worker reports connections closing
// by the dozen: the session's two locks must never hold each other up. Each
// loop runs in a child process that a watchdog kills when its frames stop.

#include "net_test_support.h"
#include "raw_peer.h"
#include "watched_run.h"

#include "Network_MarrowNet.h"

#include <gtest/gtest.h>

#include <thread>

namespace
{
    using namespace NetTest;

    constexpr double RunMs = 3000.0;
    // A child whose loop has frozen stays frozen: the watch waits as long
    // as one that is only starved of the processor may take for a frame.
    constexpr double StallMs = WaitLimitMs;
    // Only a child that never gets its loop going waits this long: under a
    // sanitizer on a busy machine, starting its threads takes seconds.
    constexpr double StartMs = WaitLimitMs;

    // Threads that open connections to a listener in batches and close
    // each batch at once, until stopped.
    class Churn
    {
    public:
        Churn(const Network::SocketAddress& target, int threadCount)
        {
            for (int i = 0; i < threadCount; ++i)
                threads.emplace_back([this, target] { Run(target); });
        }
        ~Churn()
        {
            stop = true;
            for (std::thread& thread : threads)
                thread.join();
        }

    private:
        void Run(const Network::SocketAddress& target)
        {
            constexpr int Batch = 8;
            while (!stop.load())
            {
                int sockets[Batch];
                for (int& socket : sockets)
                {
                    // Not blocking: a host that froze must not hold the churn up.
                    socket = PAL::OpenSocket(PAL::StreamSocket);
                    PAL::SetNonBlocking(socket, true);
                    if (PAL::ConnectSocket(socket, target.address) == PAL::SocketStatus::InProgress)
                        Network::WaitWritable(socket, 50);
                }
                for (int socket : sockets)
                    PAL::CloseSocket(socket);
            }
        }

        std::atomic<bool> stop{false};
        std::vector<std::thread> threads;
    };

    // A callback that answers every datagram from inside the callback and
    // closes every connection it is told of: both take the table lock that
    // the worker holds while it reports closes.
    bool AnswerAndClose(Network::NetworkEvent& event)
    {
        Network::Marrow_Session* session = event.session;
        if (event.kind == Network::ConnectionAccepted && event.entry != nullptr)
            session->CloseConnection(event.key, event.address, false);
        if (event.kind == Network::DataReceived && event.key == 4)
            session->Send(4, 1, "x", 1, event.address);
        return true;
    }

    int RunAnsweringSession(WatchedShared& shared)
    {
        Network::Marrow_Session session;
        Network::SocketAddress listener;
        Network::SocketAddress udp;
        if (!session.Start("s", "", false, &AnswerAndClose, 0, false, 0, 0, 1, Loopback) ||
            !session.StartListening(Address(0), 64) || !session.GetSocketAddress(2, listener) ||
            session.CreateSocket(4, Network::UdpSocket, Address(0), Network::ModeWatched, Network::OptionNonBlocking) ==
                nullptr ||
            !session.GetSocketAddress(4, udp))
            return 1;
        Churn churn(listener, 4);
        shared.ready = true;
        while (!shared.stop.load())
        {
            uint32_t dispatched = 0;
            session.ProcessEvents(5, 3, &dispatched, nullptr);
            for (uint32_t i = dispatched; i < 10; ++i)
                session.Send(4, 1, "x", 1, udp);
            ++shared.beats;
        }
        return 0;
    }

    TEST(LockOrderTest, ASessionWhoseCallbacksSendAndCloseWhileConnectionsCloseKeepsRunning)
    {
        WatchedRun run;
        ASSERT_TRUE(run.Start(&RunAnsweringSession));
        ASSERT_TRUE(run.WaitReady(StartMs));
        ASSERT_EQ(run.Watch(RunMs, StallMs, [] { PAL::Sleep(5); }), RunEnd::Finished);
        EXPECT_EQ(run.GetExitCode(), 0);
    }

    int RunChurnHost(WatchedShared& shared)
    {
        Marrowgate::MarrowNet net;
        net.SetHostAddress(Loopback);
        if (!net.Start(true, &Quiet, "churn", "", 5, 3, 60, FreePort(), 0) || !net.Host("host", 8, 3, 0.25f))
            return 1;
        shared.port = net.GetServerAddress().GetPort();
        shared.ready = true;
        while (!shared.stop.load())
        {
            net.Update(1.0f / 60.0f);
            ++shared.beats;
        }
        return net.IsHosting() ? 0 : 2;
    }

    // A joined member relays texts through the host while other threads
    // open and close connections to it.
    TEST(LockOrderTest, AHostRelayingTextsWhileConnectionsCloseKeepsUpdating)
    {
        WatchedRun run;
        ASSERT_TRUE(run.Start(&RunChurnHost));
        ASSERT_TRUE(run.WaitReady(StartMs));
        const Network::SocketAddress host = Address(run.Shared().port.load());

        RawPeer member(host);
        ASSERT_TRUE(member.SendFrame(Marrowgate::WireJoinRequest, JoinRequest("member")));
        std::vector<Network::Frame> frames;
        int32_t id = 0;
        ASSERT_TRUE(PumpUntil([&] { member.Poll(frames); PAL::Sleep(1); },
                              [&] {
                                  for (const Network::Frame& frame : frames)
                                      if (KindOf(frame) == Marrowgate::WireJoinAnswer)
                                          std::memcpy(&id, frame.data() + Network::FrameHeaderSize, 4);
                                  return id != 0;
                              }));
        ASSERT_GT(id, 0);

        size_t sent = 0;
        size_t relayed = 0;
        const Network::PayloadWriter text = Text(static_cast<uint32_t>(id), Marrowgate::AllPlayersGroupId, "relay me");
        Churn churn(host, 4);
        const RunEnd end = run.Watch(RunMs, StallMs, [&] {
            // A few texts in flight at a time, so that a host that froze
            // cannot fill its socket and hold this loop up.
            for (; sent < relayed + 50; ++sent)
                member.SendFrame(Marrowgate::WireText, text);
            frames.clear();
            member.Poll(frames);
            for (const Network::Frame& frame : frames)
                relayed += KindOf(frame) == Marrowgate::WireText ? 1 : 0;
            PAL::Sleep(1);
        });
        ASSERT_EQ(end, RunEnd::Finished);
        EXPECT_EQ(run.GetExitCode(), 0);
        EXPECT_GT(relayed, 0u);
    }
}
