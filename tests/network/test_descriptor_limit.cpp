// A host whose process has no descriptor left for a new connection: its
// worker must not wake again and again for the connection it cannot take,
// a stranger (never a member) gives its descriptor up, and a player must
// still get in. The host runs in a child process whose descriptor limit is
// lowered once it hosts; its peers are plain sockets of the test's own
// process.

#include "host_fixture.h"
#include "watched_run.h"

#include <algorithm>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <sys/resource.h>
#include <unistd.h>
#include <utility>

namespace
{
    using namespace NetTest;
    using Marrowgate::MarrowNet;

    const char* const LimitedHostPassword = "pw";
    // A child that never gets its loop going waits this long: under a
    // sanitizer on a busy machine, starting its threads takes seconds.
    constexpr double LimitedHostStartMs = WaitLimitMs;
    // An idle worker wakes about once a millisecond; one that finds the
    // listener ready again and again wakes tens of thousands of times in a
    // second, in every build.
    constexpr uint64_t MostPassesInASecond = 5000;
    // A kind of frame the host does nothing with.
    constexpr int32_t UnheededKind = 99;

    // The child's host, and the descriptor limit it sets when the test
    // says so: that many descriptors more than it has open, or that limit.
    struct LimitedHost
    {
        int32_t maxPlayers = 0;
        int headroom = 0;
        rlim_t limit = 0;
    };

    // Sets the process's descriptor limit; how many it may open after that.
    uint32_t SetDescriptorLimit(rlim_t value)
    {
        rlimit limit{};
        if (getrlimit(RLIMIT_NOFILE, &limit) != 0)
            return 0;
        limit.rlim_cur = value;
        if (setrlimit(RLIMIT_NOFILE, &limit) != 0)
            return 0;
        std::vector<int> probes;
        for (int probe = 0; (probe = open("/dev/null", O_RDONLY | O_CLOEXEC)) >= 0;)
            probes.push_back(probe);
        for (int probe : probes)
            close(probe);
        return static_cast<uint32_t>(probes.size());
    }

    // Hosts, and lowers its descriptor limit when the test says so.
    int RunLimitedHost(WatchedShared& shared, const LimitedHost& settings)
    {
        MarrowNet net;
        net.SetHostAddress(Loopback);
        if (!net.Start(true, &Quiet, "limited", LimitedHostPassword, 5, 3, 60, FreePort(), 0) ||
            !net.Host("host", settings.maxPlayers, 3, 0.25f))
            return 1;
        Network::Marrow_Session& session = *net.GetSession();
        shared.port = net.GetServerAddress().GetPort();
        shared.ready = true;
        while (!shared.stop.load())
        {
            if (shared.proceed.load() && shared.freeDescriptors.load() == 0)
            {
                const rlim_t limit = settings.limit > 0 ? settings.limit
                                                        : static_cast<rlim_t>(CountOpenDescriptors() + settings.headroom);
                shared.freeDescriptors = SetDescriptorLimit(limit);
                if (shared.freeDescriptors.load() == 0)
                    return 2;
            }
            net.Update(1.0f / 60.0f);
            shared.connections = static_cast<uint32_t>(session.GetConnectionCount(MarrowNet::ServerListenerKey));
            shared.heldConnections =
                static_cast<uint32_t>(session.GetHeldConnectionCount(MarrowNet::ServerListenerKey));
            shared.workerPasses = session.GetWorkerPasses();
            ++shared.beats;
        }
        return 0;
    }

    // Waits until the child's reports say so, reading none made before the
    // call: the last one may be from before what the test did just now (a
    // whole exchange of the test's can fall within one pass of the child's
    // loop). The second beat from now follows a report begun after the call.
    bool UntilReported(WatchedShared& shared, const std::function<bool()>& done)
    {
        const uint64_t firstFresh = shared.beats.load() + 2;
        return PumpUntil([] { PAL::Sleep(1); }, [&] { return shared.beats.load() >= firstFresh && done(); });
    }

    // The answer the peer gets to a join request with that password, 0
    // without one.
    int32_t AnswerTo(RawPeer& peer, const char* password)
    {
        std::vector<Network::Frame> frames;
        if (!peer.SendFrame(Marrowgate::WireJoinRequest, JoinRequest("peer", password)))
            return 0;
        int32_t answer = 0;
        PumpUntil(
            [&] {
                PAL::Sleep(1);
                peer.Poll(frames);
            },
            [&] { return (answer = JoinAnswerOf(frames)) != 0; });
        return answer;
    }

    // A member of the child's host: a text of its own to everyone comes
    // back to it, and the host has not closed its connection.
    struct LimitedMember
    {
        std::unique_ptr<RawPeer> peer;
        uint32_t id = 0;

        bool IsServed(const char* text)
        {
            std::vector<Network::Frame> frames;
            if (!peer->SendFrame(Marrowgate::WireText, Text(id, Marrowgate::AllPlayersGroupId, text)))
                return false;
            return PumpUntil(
                       [&] {
                           PAL::Sleep(1);
                           peer->Poll(frames);
                       },
                       [&] { return Has(frames, Marrowgate::WireText, text); }) &&
                   peer->Poll(frames);
        }
    };

    LimitedMember JoinLimitedHost(const Network::SocketAddress& host)
    {
        LimitedMember member{std::make_unique<RawPeer>(host)};
        const int32_t answer = AnswerTo(*member.peer, LimitedHostPassword);
        member.id = answer > 0 ? static_cast<uint32_t>(answer) : 0;
        return member;
    }

    // The sanitizers' runtime needs descriptors of its own (a pipe) the
    // first time it checks the type of an object: everything the host does
    // under the limit it does once before, a player's join and leave, a
    // refused stranger's and a member's text included; then the child
    // lowers its limit. room is how many descriptors it may open then.
    void WarmUpAndLowerTheLimit(WatchedShared& shared, const Network::SocketAddress& host,
                                std::vector<LimitedMember>& members, size_t memberCount, uint32_t& room)
    {
        {
            RawPeer player(host);
            RawPeer stranger(host);
            ASSERT_GT(AnswerTo(player, LimitedHostPassword), 0);
            ASSERT_EQ(AnswerTo(stranger, "wrong"), Marrowgate::JoinWrongPassword);
        }
        // The host has let go of both, descriptors and all (the refused
        // stranger's once its grace is over), before the room is measured:
        // a connection whose close is queued no longer counts as open, but
        // its descriptor is closed on a later pass of the worker's.
        ASSERT_TRUE(UntilReported(shared, [&] { return shared.heldConnections.load() == 0; }));
        for (size_t i = 0; i < memberCount; ++i)
        {
            members.push_back(JoinLimitedHost(host));
            ASSERT_GT(members.back().id, 0u) << "member " << i;
        }
        ASSERT_TRUE(members.empty() || members[0].IsServed("before the limit"));
        shared.proceed = true;
        ASSERT_TRUE(PumpUntil([] { PAL::Sleep(1); }, [&] { return shared.freeDescriptors.load() != 0; }))
            << "the child holds more descriptors than its limit";
        room = shared.freeDescriptors.load();
    }

    // A child's host past its warm-up, under its lowered limit: where it
    // listens, its members, and how many descriptors it may still open.
    struct LimitedRun
    {
        Network::SocketAddress host;
        std::vector<LimitedMember> members;
        uint32_t room = 0;
    };

    void StartLimitedHost(WatchedRun& run, const LimitedHost& settings, size_t memberCount, LimitedRun& limited)
    {
        ASSERT_TRUE(run.Start([&settings](WatchedShared& shared) { return RunLimitedHost(shared, settings); }));
        ASSERT_TRUE(run.WaitReady(LimitedHostStartMs));
        limited.host = Address(run.Shared().port.load());
        ASSERT_NO_FATAL_FAILURE(
            WarmUpAndLowerTheLimit(run.Shared(), limited.host, limited.members, memberCount, limited.room));
    }

    uint64_t WorkerPassesInASecond(WatchedShared& shared)
    {
        const uint64_t before = shared.workerPasses.load();
        PAL::Sleep(1000);
        return shared.workerPasses.load() - before;
    }

    void ExpectStoppedCleanly(WatchedRun& run)
    {
        EXPECT_EQ(run.Watch(0.0, LimitedHostStartMs, [] { PAL::Sleep(1); }), RunEnd::Finished);
        EXPECT_EQ(run.GetExitCode(), 0);
    }

    TEST(DescriptorLimitTest, AHostOutOfDescriptorsSleepsClosesTheStalestStrangerAndAnswersTheNextJoiner)
    {
        enum class Holders
        {
            Silent,    // connections that never say a word
            Unheeded,  // each sends a frame the host does nothing with, the latest comer first
            Members,   // players who joined
        };
        struct Case
        {
            const char* what;
            Holders holders;
        };
        const Case cases[] = {
            {"held by silent strangers", Holders::Silent},
            {"held by strangers that said what the host does not act on", Holders::Unheeded},
            {"held by members", Holders::Members},
        };
        // Room for more members than descriptors left.
        const LimitedHost settings{16, 12, 0};
        for (const Case& test : cases)
        {
            SCOPED_TRACE(test.what);
            WatchedRun run;
            LimitedRun limited;
            ASSERT_NO_FATAL_FAILURE(StartLimitedHost(run, settings, 1, limited));
            WatchedShared& shared = run.Shared();
            // Strangers are dropped past their bound anyway: the limit must
            // come first.
            ASSERT_LT(limited.room, MarrowNet::StrangerBound(settings.maxPlayers));

            // Connections up to the limit.
            std::vector<LimitedMember> holders;
            for (uint32_t i = 0; i < limited.room; ++i)
            {
                if (test.holders == Holders::Members)
                {
                    holders.push_back(JoinLimitedHost(limited.host));
                    ASSERT_GT(holders.back().id, 0u);
                }
                else
                {
                    holders.push_back({std::make_unique<RawPeer>(limited.host)});
                    ASSERT_TRUE(holders.back().peer->IsOpen());
                }
            }
            // The host holds a descriptor for every connection its limit
            // has room for, the member's included.
            const auto atTheLimit = [&] { return shared.heldConnections.load() == limited.room + 1; };
            ASSERT_TRUE(UntilReported(shared, atTheLimit));
            if (test.holders == Holders::Unheeded)
            {
                const Network::PayloadWriter word = JoinRequest("not a request");
                for (auto holder = holders.rbegin(); holder != holders.rend(); ++holder)
                    ASSERT_TRUE(holder->peer->SendFrame(UnheededKind, word));
            }
            // The member's text comes after every holder's word: once it is
            // back, the host has read them all.
            ASSERT_TRUE(limited.members[0].IsServed("before the joiner"));

            RawPeer joiner(limited.host);
            std::vector<Network::Frame> frames;
            if (test.holders == Holders::Members)
            {
                ASSERT_TRUE(joiner.SendFrame(Marrowgate::WireJoinRequest, JoinRequest("joiner", LimitedHostPassword)));
                // No member gives its descriptor up: the joiner waits in the
                // listener's queue, and the worker sleeps meanwhile.
                EXPECT_LT(WorkerPassesInASecond(shared), MostPassesInASecond);
                joiner.Poll(frames);
                EXPECT_EQ(JoinAnswerOf(frames), 0);
                EXPECT_EQ(shared.connections.load(), limited.room + 1);
                holders.front().peer->Close();
                EXPECT_TRUE(PumpUntil(
                    [&] {
                        PAL::Sleep(1);
                        joiner.Poll(frames);
                    },
                    [&] { return JoinAnswerOf(frames) > 0; }));
            }
            else
            {
                EXPECT_GT(AnswerTo(joiner, LimitedHostPassword), 0);
                // The stranger there longest made room, whatever it said
                // since; the others stay.
                EXPECT_FALSE(holders.front().peer->Poll(frames));
                for (size_t i = 1; i < holders.size(); ++i)
                    EXPECT_TRUE(holders[i].peer->Poll(frames)) << "stranger " << i;
            }
            EXPECT_TRUE(limited.members[0].IsServed("after the joiner"));
            EXPECT_TRUE(UntilReported(shared, atTheLimit));
            ExpectStoppedCleanly(run);
        }
    }

    // A joiner that does not wait for its connection: its join request
    // goes out once the connection is made, and what comes back is read.
    class Caller
    {
    public:
        Caller(const Network::SocketAddress& host, const char* password)
            : request(JoinRequestFrame("caller", password))
        {
            socket = PAL::OpenSocket(PAL::StreamSocket);
            closed = socket == PAL::InvalidSocket || !PAL::SetNonBlocking(socket, true) ||
                     PAL::ConnectSocket(socket, host.address) == PAL::SocketStatus::Failed;
        }
        ~Caller()
        {
            if (socket != PAL::InvalidSocket)
                PAL::CloseSocket(socket);
        }
        Caller(const Caller&) = delete;
        Caller& operator=(const Caller&) = delete;

        void Pump()
        {
            if (closed || (!sent && !SendOnceConnected()))
                return;
            while (true)
            {
                uint8_t* space = reader.PrepareSpace(4096);
                PAL::SocketStatus status = PAL::SocketStatus::Failed;
                const size_t received = PAL::ReceiveSocket(socket, space, 4096, status);
                closed = status == PAL::SocketStatus::Closed || status == PAL::SocketStatus::Failed;
                if (status != PAL::SocketStatus::Done)
                    return;
                reader.Commit(received, frames);
            }
        }

        int32_t GetAnswer() const { return JoinAnswerOf(frames); }
        // Answered, or closed by the host.
        bool IsSettled() const { return GetAnswer() != 0 || closed; }

    private:
        bool SendOnceConnected()
        {
            PAL::PollEntry poll;
            poll.socket = socket;
            poll.wantWrite = true;
            if (PAL::PollSockets(&poll, 1, 0) <= 0 || !(poll.writable || poll.failed))
                return false;
            PAL::SocketStatus status = PAL::SocketStatus::Failed;
            sent = !poll.failed && PAL::SendSocket(socket, request.data(), request.size(), status) == request.size();
            closed = !sent;
            return sent;
        }

        const Network::Frame request;
        int socket = PAL::InvalidSocket;
        bool sent = false;
        bool closed = false;
        Network::StreamReader reader;
        std::vector<Network::Frame> frames;
    };

    TEST(DescriptorLimitTest, AFloodOfRefusedJoinersAtTheLimitLeavesTheMembersServedAndTheNextJoinerIsAnswered)
    {
        struct Case
        {
            const char* what;
            int32_t maxPlayers;  // 4: the host and the members fill the session
            const char* password;
            int32_t refusal;
        };
        const Case cases[] = {
            {"wrong passwords", 8, "wrong", Marrowgate::JoinWrongPassword},
            {"valid requests to a full session", 4, LimitedHostPassword, Marrowgate::JoinSessionFull},
        };
        constexpr size_t MemberCount = 3;
        for (const rlim_t limit : {64, 128})
        {
            for (const Case& test : cases)
            {
                SCOPED_TRACE(std::string(test.what) + " under a limit of " + std::to_string(limit));
                const LimitedHost settings{test.maxPlayers, 0, limit};
                WatchedRun run;
                LimitedRun limited;
                ASSERT_NO_FATAL_FAILURE(StartLimitedHost(run, settings, MemberCount, limited));

                // Twice as many strangers as there are descriptors left, each
                // asking to join, and as many waiting for their answer at a
                // time as the listener's queue holds (the system's own
                // handling of an overflowing queue is not what is tested).
                const size_t floodSize = 2 * static_cast<size_t>(limited.room);
                const size_t waitingAtOnce = static_cast<size_t>(test.maxPlayers);
                std::vector<std::unique_ptr<Caller>> flood;
                const auto countWaiting = [&] {
                    return static_cast<size_t>(
                        std::ranges::count_if(flood, [](const auto& caller) { return !caller->IsSettled(); }));
                };
                const auto pumpFlood = [&] {
                    PAL::Sleep(1);
                    for (auto& caller : flood)
                        caller->Pump();
                    for (size_t waiting = countWaiting(); waiting < waitingAtOnce && flood.size() < floodSize; ++waiting)
                        flood.push_back(std::make_unique<Caller>(limited.host, test.password));
                    std::vector<Network::Frame> frames;
                    for (LimitedMember& member : limited.members)
                        member.peer->Poll(frames);
                };
                EXPECT_TRUE(PumpWhileProgressing(
                    pumpFlood, [&] { return flood.size() == floodSize && countWaiting() == 0; },
                    [&] { return std::pair(flood.size(), countWaiting()); }))
                    << flood.size() << " strangers of " << floodSize << ", " << countWaiting() << " waiting";
                for (size_t i = 0; i < flood.size(); ++i)
                {
                    const int32_t answer = flood[i]->GetAnswer();
                    EXPECT_TRUE(answer == 0 || answer == test.refusal) << "stranger " << i << ": " << answer;
                }

                RawPeer joiner(limited.host);
                const int32_t answer = AnswerTo(joiner, LimitedHostPassword);
                if (test.refusal == Marrowgate::JoinSessionFull)
                    EXPECT_EQ(answer, Marrowgate::JoinSessionFull);
                else
                    EXPECT_GT(answer, 0);
                for (size_t i = 0; i < limited.members.size(); ++i)
                    EXPECT_TRUE(limited.members[i].IsServed("after the flood")) << "member " << i;
                ExpectStoppedCleanly(run);
            }
        }
    }

    TEST(DescriptorLimitTest, StrangersAreHeldToTheirBoundWhateverTheySentAndAPlayerStillJoins)
    {
        struct Case
        {
            const char* what;
            Network::Frame word;  // what each stranger sends, nothing when empty
            bool ended;           // every stranger is closed in the end, not only those past the bound
            int32_t answer;       // what a stranger is answered, 0 for nothing
        };
        const Case cases[] = {
            {"nothing", {}, false, 0},
            // The right password, a record cut short.
            {"a join request whose record does not parse",
             FrameOf(Marrowgate::WireJoinRequest, JoinRequestWithBrokenRecord(LimitedHostPassword)), true, 0},
            // Not even a password.
            {"a join request that does not parse at all", Network::BuildFrame(Marrowgate::WireJoinRequest, "pw!", 3),
             true, Marrowgate::JoinWrongPassword},
            {"a frame the host does not act on", FrameOf(UnheededKind, JoinRequest("not a request")), false, 0},
            // A header announcing fewer bytes than itself.
            {"bytes that are not a frame", {1, 0, 0, 0, 4, 0, 0, 0}, true, 0},
        };
        constexpr size_t StrangerCount = 400;
        // The test's own process holds every stranger's socket.
        const DescriptorRoom room(2 * StrangerCount);
        ASSERT_TRUE(room.IsMade());
        // The usual default limit: descriptors are not what bounds them.
        const LimitedHost settings{3, 0, 1024};
        const size_t bound = MarrowNet::StrangerBound(settings.maxPlayers);
        for (const Case& test : cases)
        {
            SCOPED_TRACE(std::string("strangers that send ") + test.what);
            WatchedRun run;
            LimitedRun limited;
            ASSERT_NO_FATAL_FAILURE(StartLimitedHost(run, settings, 1, limited));
            ASSERT_GT(limited.room, 2 * bound);

            // As many connect at a time as the listener's queue holds, and
            // the next ones once the host's worker has had passes enough to
            // take them (the system's own handling of an overflowing queue
            // is not what is tested).
            const size_t atOnce = static_cast<size_t>(settings.maxPlayers);
            const auto letTheHostTakeThem = [&] {
                const uint64_t passes = run.Shared().workerPasses.load();
                PumpUntil([] { PAL::Sleep(1); },
                          [&] { return run.Shared().workerPasses.load() >= passes + atOnce + 2; });
            };
            std::vector<std::unique_ptr<RawPeer>> strangers;
            for (size_t i = 0; i < StrangerCount; ++i)
            {
                strangers.push_back(std::make_unique<RawPeer>(limited.host));
                // One the host has closed already takes nothing.
                if (!test.word.empty())
                    strangers.back()->SendBytes(test.word.data(), test.word.size());
                if ((i + 1) % atOnce == 0)
                    letTheHostTakeThem();
            }
            std::vector<std::vector<Network::Frame>> frames(StrangerCount);
            std::vector<bool> open(StrangerCount, true);
            const auto readAll = [&] {
                PAL::Sleep(1);
                for (size_t i = 0; i < StrangerCount; ++i)
                    open[i] = open[i] && strangers[i]->Poll(frames[i]);
            };
            const size_t left = test.ended ? 0 : bound;
            const auto openCount = [&] { return static_cast<size_t>(std::ranges::count(open, true)); };
            EXPECT_TRUE(PumpWhileProgressing(readAll, [&] { return openCount() <= left; }, openCount))
                << std::ranges::count(open, true) << " strangers open";
            EXPECT_LE(run.Shared().connections.load(), bound + limited.members.size());
            for (size_t i = 0; i < StrangerCount; ++i)
            {
                const int32_t answer = JoinAnswerOf(frames[i]);
                EXPECT_TRUE(answer == 0 || answer == test.answer) << "stranger " << i << ": " << answer;
            }

            RawPeer joiner(limited.host);
            EXPECT_GT(AnswerTo(joiner, LimitedHostPassword), 0);
            EXPECT_TRUE(limited.members[0].IsServed("after the strangers"));
            ExpectStoppedCleanly(run);
        }
    }
}
