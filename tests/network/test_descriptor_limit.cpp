// A host whose process has no descriptor left for a new connection: its
// worker must not wake again and again for the connection it cannot take,
// and a player must still get in. The host runs in a child process whose
// descriptor limit is lowered to a few more than it holds once hosting;
// its peers are plain sockets of the test's own process.

#include "host_fixture.h"
#include "watched_run.h"

#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <memory>
#include <sys/resource.h>
#include <unistd.h>

namespace
{
    using namespace NetTest;
    using Marrowgate::MarrowNet;

    constexpr int32_t LimitedHostPlayers = 8;
    constexpr int DescriptorHeadroom = 12;
    const char* const LimitedHostPassword = "pw";
    // A child that never gets its loop going waits this long: under a
    // sanitizer on a busy machine, starting its threads takes seconds.
    constexpr double LimitedHostStartMs = 30000.0;
    // An idle worker wakes about once a millisecond; one that finds the
    // listener ready again and again wakes tens of thousands of times in a
    // second, in every build.
    constexpr uint64_t MostPassesInASecond = 5000;

    // Lowers the process's descriptor limit to headroom more than it has
    // open; how many it may open after that.
    uint32_t LowerDescriptorLimit(int headroom)
    {
        int openCount = -1;  // the listing's own descriptor
        for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd"))
        {
            (void)entry;
            ++openCount;
        }
        rlimit limit{};
        if (getrlimit(RLIMIT_NOFILE, &limit) != 0)
            return 0;
        limit.rlim_cur = static_cast<rlim_t>(openCount + headroom);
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
    int RunLimitedHost(WatchedShared& shared)
    {
        MarrowNet net;
        net.SetHostAddress(Loopback);
        if (!net.Start(true, &Quiet, "limited", LimitedHostPassword, 5, 3, 60, PortFor(8), 0) ||
            !net.Host("host", LimitedHostPlayers, 3, 0.25f))
            return 1;
        Network::Marrow_Session& session = *net.GetSession();
        shared.port = net.GetServerAddress().GetPort();
        shared.ready = true;
        while (!shared.stop.load())
        {
            if (shared.proceed.load() && shared.freeDescriptors.load() == 0)
            {
                // Silent strangers are dropped past their bound anyway: the
                // limit must come first.
                const uint32_t freeDescriptors = LowerDescriptorLimit(DescriptorHeadroom);
                if (freeDescriptors == 0 || freeDescriptors >= MarrowNet::SilentStrangerBound(LimitedHostPlayers))
                    return 2;
                shared.freeDescriptors = freeDescriptors;
            }
            net.Update(1.0f / 60.0f);
            shared.connections = static_cast<uint32_t>(session.GetConnectionCount(MarrowNet::ServerListenerKey));
            shared.workerPasses = session.GetWorkerPasses();
            ++shared.beats;
        }
        return 0;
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

    // The sanitizers' runtime needs descriptors of its own (a pipe) the
    // first time it checks the type of an object: everything the host does
    // under the limit it does once before, a player's join and leave and a
    // refused stranger's included; then the child lowers its limit.
    void WarmUpAndLowerTheLimit(WatchedShared& shared, const Network::SocketAddress& host)
    {
        {
            RawPeer player(host);
            RawPeer stranger(host);
            ASSERT_GT(AnswerTo(player, LimitedHostPassword), 0);
            ASSERT_EQ(AnswerTo(stranger, "wrong"), Marrowgate::JoinWrongPassword);
        }
        ASSERT_TRUE(PumpUntil([] { PAL::Sleep(1); }, [&] { return shared.connections.load() == 0; }));
        shared.proceed = true;
        ASSERT_TRUE(PumpUntil([] { PAL::Sleep(1); }, [&] { return shared.freeDescriptors.load() != 0; }));
    }

    uint64_t WorkerPassesInASecond(WatchedShared& shared)
    {
        const uint64_t before = shared.workerPasses.load();
        PAL::Sleep(1000);
        return shared.workerPasses.load() - before;
    }

    TEST(DescriptorLimitTest, AHostOutOfDescriptorsSleepsMakesRoomAndAnswersTheNextJoiner)
    {
        struct Case
        {
            const char* what;
            // Strangers whose join request was refused have spoken: they
            // are not dropped to make room, so the joiner waits until one
            // of them leaves; silent ones give their descriptors up.
            bool strangersSpoke;
        };
        const Case cases[] = {
            {"held by silent strangers", false},
            {"held by strangers that have spoken", true},
        };
        for (const Case& test : cases)
        {
            SCOPED_TRACE(test.what);
            WatchedRun run;
            ASSERT_TRUE(run.Start(&RunLimitedHost));
            ASSERT_TRUE(run.WaitReady(LimitedHostStartMs));
            WatchedShared& shared = run.Shared();
            const Network::SocketAddress host = Address(shared.port.load());
            ASSERT_NO_FATAL_FAILURE(WarmUpAndLowerTheLimit(shared, host));
            const uint32_t room = shared.freeDescriptors.load();

            // Connections up to the limit.
            std::vector<std::unique_ptr<RawPeer>> strangers;
            for (uint32_t i = 0; i < room; ++i)
            {
                strangers.push_back(std::make_unique<RawPeer>(host));
                ASSERT_TRUE(strangers.back()->IsOpen());
                if (test.strangersSpoke)
                {
                    ASSERT_EQ(AnswerTo(*strangers.back(), "wrong"), Marrowgate::JoinWrongPassword);
                }
            }
            ASSERT_TRUE(PumpUntil([] { PAL::Sleep(1); }, [&] { return shared.connections.load() == room; }));

            RawPeer joiner(host);
            if (test.strangersSpoke)
            {
                ASSERT_TRUE(joiner.SendFrame(Marrowgate::WireJoinRequest, JoinRequest("joiner", LimitedHostPassword)));
                // The joiner waits in the listener's queue; the worker
                // sleeps meanwhile.
                EXPECT_LT(WorkerPassesInASecond(shared), MostPassesInASecond);
                std::vector<Network::Frame> frames;
                joiner.Poll(frames);
                EXPECT_EQ(JoinAnswerOf(frames), 0);
                strangers.front()->Close();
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
                // The stranger silent longest made room; the others stay.
                std::vector<Network::Frame> frames;
                EXPECT_FALSE(strangers.front()->Poll(frames));
                for (size_t i = 1; i < strangers.size(); ++i)
                    EXPECT_TRUE(strangers[i]->Poll(frames)) << "stranger " << i;
            }
            EXPECT_TRUE(PumpUntil([] { PAL::Sleep(1); }, [&] { return shared.connections.load() == room; }));
            EXPECT_EQ(run.Watch(0.0, LimitedHostStartMs, [] { PAL::Sleep(1); }), RunEnd::Finished);
            EXPECT_EQ(run.GetExitCode(), 0);
        }
    }
}
